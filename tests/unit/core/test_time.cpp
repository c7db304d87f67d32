// Stopwatches, time specifications, named timers and the table of timed commands.
#include <gtest/gtest.h>

#include "printed_text.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "app/registration.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/timed_commands.h"

namespace {

TEST(Stopwatch, ElapsedTimesAgreeAndRestartStartsOver) {
    Stopwatch w;
    // volatile keeps the compiler from removing the loop, so some time does pass before the first
    // reading.
    volatile double sink = 0;
    for (int i = 0; i < 200000; i++) sink = sink + i;
    int64_t ns = 0;
    double s = stopwatch_elapsed_seconds(w, &ns);
    EXPECT_GT(ns, 0);
    // A reading leaves its nanoseconds in last_elapsed. It does not restart the watch, so the
    // later reading in milliseconds covers at least the same time.
    EXPECT_EQ(w.last_elapsed, ns);
    EXPECT_DOUBLE_EQ(s, ns * 1e-9);
    double ms = stopwatch_elapsed_milliseconds(w);
    EXPECT_GE(ms, s * 1000);
    EXPECT_GE(w.last_elapsed, ns);
    stopwatch_restart(w);
    // After the restart the reading counts from zero again. The extra millisecond allows for a
    // short interruption between the two calls.
    EXPECT_LT(stopwatch_elapsed_seconds(w), s + 1e-3);

    double a = program_clock_now();
    double b = program_clock_now();
    EXPECT_LE(a, b);
    double unrounded = 0;
    int rounded = program_run_milliseconds_rounded(&unrounded);
    // The integer is the cast of the unrounded value, so the fraction is cut off: 12.9 would give
    // 12.
    EXPECT_EQ(rounded, (int)unrounded);
    EXPECT_GE(unrounded, b * 1000);
}

TEST(TimeSpecification, UnitsKeywordsAndRejections) {
    struct Case {
        const char* text;
        bool accepted;
        double seconds;
        const char* message;
    };
    // A number may carry one of the unit letters s, m, h and d in either case, so 1.5m is 1.5 * 60
    // = 90. Words such as reset, -ig and x5 are accepted with 0 seconds, whereas text that starts
    // with a digit has to be valid to its end.
    const Case cases[] = {
        {"90", true, 90, ""},
        {"90s", true, 90, ""},
        {"1.5m", true, 90, ""},
        {"2H", true, 7200, ""},
        {"1d", true, 86400, ""},
        {".25", true, 0.25, ""},
        {"-1", true, -1, ""},
        {"5", true, 5, ""},
        {"", true, 0, ""},
        {"x5", true, 0, ""},
        {"reset", true, 0, ""},
        {"-ig", true, 0, ""},
        {"3abc", false, 0, " *** unknown time specification `3abc'\n"},
        {"5x", false, 0, " *** unknown time specification `5x'\n"},
        {".s", false, 0, " *** bad time specification `.s\n"},
        {"-", false, 0, " *** bad time specification `-\n"},  // one character: unit 1, no number
        {"1e999", false, 0, " *** bad time specification `1e999\n"},
        {"12:", false, 0, " *** bad time specification\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PrintedText printed;
        // No case expects -99, so an accepted text that left the output unset would fail. For a
        // refused text the value is not looked at.
        double seconds = -99;
        EXPECT_EQ(parse_time_specification(c.text, &seconds), c.accepted);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(seconds, c.seconds);
        }
        EXPECT_EQ(printed.text(), c.message);
    }
}

TEST(ClockTime, HoursMinutesSecondsOffsetsAndHalves) {
    struct Case {
        const char* text;
        bool accepted;
        double seconds;
    };
    // The offset after + or - is added in seconds: 2:30pm+10 is 14 * 3600 + 30 * 60 + 10 = 52210,
    // and 10:00-60 is 09:59. An empty piece or an offset without a number is refused, as is an
    // hour too large for an int.
    const Case cases[] = {
        {"14:30", true, 14 * 3600 + 30 * 60},
        {"2:30pm+10", true, 14 * 3600 + 30 * 60 + 10},
        {"10:00-60", true, 9 * 3600 + 59 * 60},
        {"12pm", true, 86400},
        {"12am", true, 43200},
        {"7", true, 7 * 3600},
        {"1:2:3", true, 3600 + 120 + 3},
        {"1:2:3:4", true, 0},  // four pieces: the offset alone
        {"12:", false, 0},
        {":30", false, 0},
        {"10:00+", false, 0},
        {"10:00+x", false, 0},
        {"99999999999:00", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PrintedText printed;
        double seconds = -1;
        EXPECT_EQ(parse_clock_time(c.text, &seconds), c.accepted);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(seconds, c.seconds);
            EXPECT_EQ(printed.text(), "");
        } else {
            // The refusals share one message, so the caller learns that the text was bad but not
            // which part of it.
            EXPECT_EQ(printed.text(), " *** bad time specification\n");
        }
    }
}

TEST(ClockTime, NextOccurrence) {
    double s = -1;
    // The first text is the present time. The difference 1:00 - 23:00 is -79200 seconds, and
    // adding a day of 86400 gives 7200. Equal times give 0, not a whole day.
    EXPECT_TRUE(seconds_until_clock_time("23:00:00", "1:00", &s));
    EXPECT_DOUBLE_EQ(s, 7200);
    EXPECT_TRUE(seconds_until_clock_time("23:00:00", "23:00", &s));
    EXPECT_DOUBLE_EQ(s, 0);
    EXPECT_TRUE(seconds_until_clock_time("10:00:00", "9:59:59", &s));
    EXPECT_DOUBLE_EQ(s, 86399);
    PrintedText printed;
    EXPECT_FALSE(seconds_until_clock_time("10:00:00", "9:", &s));
    // a clock time in a specification means its next occurrence, within a day
    EXPECT_TRUE(parse_time_specification("0:00", &s));
    EXPECT_GT(s, 0);
    EXPECT_LE(s, 86400);
}

TEST(NamedTimers, CreateCheckListReset) {
    reset_parameters();
    // The named timers are kept between calls, so ones left by another test would change the
    // messages and the list.
    clear_named_timers();
    PrintedText printed;
    timer_command_worker("check", "x", nullptr);
    timer_command_worker("start", "x", nullptr);
    timer_command_worker("start", "x", nullptr);  // restarted, not created again
    timer_command_worker("check", "x", "q");
    timer_command_worker("check", "x", "");
    timer_command_worker("bogus", nullptr, nullptr);
    timer_command_worker("write", "x", nullptr);
    timer_command_worker("reset", nullptr, nullptr);
    timer_command_worker("list", nullptr, nullptr);
    timer_command_worker("check", "x", nullptr);
    // Six of the ten calls print one line each. The second start, the write, the reset and the
    // list of no timers are silent, and the last check shows that a reset without a name removed
    // x.
    EXPECT_EQ(printed.text(),
              "no timer named `x'\ncreating timer `x'\nunknown option `q'\nunknown option `'\n"
              " *** unknown option `bogus'\nno timer named `x'\n");

    PrintedText values;
    timer_command_worker("start", "b", nullptr);
    timer_command_worker("start", "a", nullptr);
    timer_command_worker("check", "a", "seconds");
    timer_command_worker("check", "a", "days");
    timer_command_worker("list", nullptr, nullptr);
    std::string text = values.text();
    EXPECT_NE(text.find("\n0.0"), std::string::npos) << text;
    // b was started before a, so a list in order of creation would put b first.
    size_t a = text.find("a: "), b = text.find("b: ");
    ASSERT_NE(a, std::string::npos) << text;
    ASSERT_NE(b, std::string::npos) << text;
    EXPECT_LT(a, b);  // name order
    clear_named_timers();
}

TEST(NamedTimers, StartStopPrintAndSavedTimes) {
    PrintedText printed;
    // Stopping before starting makes the stop time the earlier one, so the printed difference is
    // negative and the text begins with a minus sign.
    timer_command_worker("stop", nullptr, nullptr);
    timer_command_worker("start", nullptr, nullptr);
    timer_command_worker("pr", nullptr, nullptr);  // print, abbreviated; start came after stop
    double saved = core::last_save_seconds;
    // A negative time means that nothing has been saved, while 0 is a valid moment. The variable
    // is shared with the program, so its old value is put back afterwards.
    core::last_save_seconds = -1;
    timer_command_worker("saved", nullptr, nullptr);
    core::last_save_seconds = 0;  // saved at start-up
    timer_command_worker("saved", nullptr, nullptr);
    core::last_save_seconds = saved;
    timer_command_worker("die", "1000", nullptr);
    std::string text = printed.text();
    EXPECT_EQ(text.substr(0, 1), "-");
    EXPECT_NE(text.find(" seconds\nnothing has been saved\n0."), std::string::npos) << text;
    EXPECT_NE(text.find(" seconds since something saved\n"), std::string::npos) << text;
    // The match holds while less than ten of the 1000 seconds have gone by.
    EXPECT_NE(text.find("i still got 99"), std::string::npos) << text;
    EXPECT_NE(text.find(" seconds left!  HA!\n"), std::string::npos);
    EXPECT_LT(seconds_since_timer_start(), 1);
}

// ---- timed commands, with timers started by the test instead of GLUT

struct StartedTimer {
    unsigned int milliseconds;
    int slot;
};
// These are globals because the starter and the command handlers are plain functions with no
// object to write to. The queue keeps the order in which timers were started, not the order in
// which they are due.
std::deque<StartedTimer> started_timers;
std::vector<std::string> command_runs;
std::vector<std::string> spoken;

// Takes the place of the GLUT timer: it notes the request and returns, so nothing fires until a
// test calls fire_next.
void test_starter(unsigned int milliseconds, int slot) { started_timers.push_back({milliseconds, slot}); }

// The argument is read only if there is one; a run without arguments is recorded as an empty
// string.
COMMAND_HANDLER(record_run) { command_runs.push_back(nargs >= 1 ? words[1] : ""); }
// Joins the arguments with bars, so that one quoted argument containing blanks can be told from
// several separate words.
COMMAND_HANDLER(record_say) {
    std::string line;
    for (int k = 1; k <= nargs; k++) line += std::string(k > 1 ? "|" : "") + words[k];
    spoken.push_back(line);
}

// Puts the recording starter and two recording commands in place of the real ones. SetUp clears
// the records but not the timer queue; that is left empty by the firing in TearDown, on which the
// next test depends.
struct TimedCommands : ::testing::Test {
    void SetUp() override {
        reset_parameters();
        // With graphics off the tfunc command queues nothing, so this comes before any event is
        // scheduled.
        core::graphics_on = 1;
        set_timed_event_starter(test_starter);
        register_timer_commands();
        register_command("pxrun", record_run);
        register_command("say", record_say);
        command_runs.clear();
        spoken.clear();
    }
    void TearDown() override {
        PrintedText quiet;
        // The sticky time and the group stay in force for later events, so they are set back
        // before the next test.
        execute_command_string("tfunc sticky");
        execute_command_string("tfunc group 0");
        // every queued event fires once, so the next test starts with an empty table
        execute_command_string("tfunc ignore 1000000");
        fire_all();
        // Graphics go off last, because the tfunc commands above would have no effect without
        // them.
        core::graphics_on = 0;
        set_timed_event_starter(nullptr);
    }
    // Runs until the queue is empty. A repeating event starts itself anew when fired, so it has to
    // be cancelled beforehand or the loop would not end.
    static void fire_all() {
        while (!started_timers.empty()) fire_next();
    }
    // Takes the oldest request off the queue and then fires it. Firing may start a further timer,
    // which goes to the back. The requested delay is not waited for, so an event can be fired well
    // before it is due.
    static StartedTimer fire_next() {
        StartedTimer t = started_timers.front();
        started_timers.pop_front();
        fire_timed_event(t.slot);
        return t;
    }
    // The capture lasts for this one command, so the returned text belongs to this line alone.
    static std::string run(const char* line) {
        PrintedText printed;
        execute_command_string(line);
        return printed.text();
    }
};

TEST_F(TimedCommands, QueueListAndFire) {
    EXPECT_EQ(run("tfunc"), "0 pending tfuncs\n");
    EXPECT_EQ(run("tfunc 1.5 \"pxrun one\""), "");
    ASSERT_EQ(started_timers.size(), 1u);
    EXPECT_EQ(started_timers.front().milliseconds, 1500u);
    std::string listing = run("tfunc");
    // rfind with position 0 tests how the listing begins. The remaining time is already a little
    // under 1.5 seconds, so only its "1." is compared.
    EXPECT_TRUE(listing.rfind("1 pending tfunc\n`pxrun one' in 1.", 0) == 0) << listing;
    EXPECT_NE(listing.find(", offset 1.50, expected "), std::string::npos) << listing;
    EXPECT_NE(listing.find(", priority 51, ID 0, group 0\n"), std::string::npos) << listing;
    fire_next();
    EXPECT_EQ(command_runs, std::vector<std::string>{"one"});
    EXPECT_EQ(run("tfunc"), "0 pending tfuncs\n");
    EXPECT_TRUE(core::timed_event_fired);
}

TEST_F(TimedCommands, NegativeDelaySkipsTheFirstRunAndRepeatsInBounds) {
    run("tfunc -1 \"pxrun x\" 60 repeat 2 4");
    ASSERT_EQ(started_timers.size(), 1u);
    // A negative delay still starts a timer, after 10 milliseconds. Its firing runs no command and
    // only begins the repeats, whose waits are drawn between 2 and 4 seconds.
    EXPECT_EQ(started_timers.front().milliseconds, 10u);
    EXPECT_NE(run("tfunc").find(", repeat 2.000000 4.000000\n"), std::string::npos);
    fire_next();
    EXPECT_TRUE(command_runs.empty());
    for (int i = 0; i < 20; i++) {
        ASSERT_EQ(started_timers.size(), 1u);
        unsigned int ms = started_timers.front().milliseconds;
        EXPECT_GE(ms, 2000u);
        EXPECT_LE(ms, 4000u);
        fire_next();
    }
    EXPECT_EQ(command_runs.size(), 20u);
    EXPECT_NE(run("tfunc").find("priority 60"), std::string::npos);  // the repeat keeps its priority
    // The event has priority 60, below the default limit of 100, so it is cancelled. It keeps its
    // slot until its timer fires, which is why one more firing follows.
    run("tfunc reset");
    fire_next();
    EXPECT_EQ(command_runs.size(), 20u);  // cancelled: freed without running, no more repeats
    EXPECT_TRUE(started_timers.empty());
}

TEST_F(TimedCommands, PrioritiesAndReset) {
    // Priority 0 stands for the default, so this event is listed below with priority 51.
    run("tfunc 1 \"pxrun low\" 0");
    run("tfunc 1 \"pxrun demo\" 150");
    run("tfunc 1 \"pxrun mid\" 120");
    EXPECT_NE(run("tfunc").find("`pxrun low' in"), std::string::npos);
    EXPECT_EQ(run("tfunc reset"), "1 timer event with priority less than 100 cancelled\n");
    // The limit of 130 would take in both the 51 and the 120, but the first is already cancelled
    // and is not counted again.
    EXPECT_EQ(run("tfunc reset 130"), "1 timer event with priority less than 130 cancelled\n");
    std::string listing = run("tfunc");
    // The count is still 3 because cancelled events hold their slots until they fire; only the
    // lines of the ignored ones are left out.
    EXPECT_TRUE(listing.rfind("3 pending tfuncs\n`pxrun demo'", 0) == 0)
        << listing;  // ignored ones not shown
    EXPECT_EQ(run("tfunc show"), "showing ignored\n");
    EXPECT_NE(run("tfunc").find("priority 51, ID 0, group 0, ignore\n"), std::string::npos);
    EXPECT_EQ(run("tfunc show"), "not showing ignored\n");
    prm::verbose = 0;
    EXPECT_EQ(run("tfunc reset 1000"), "");  // cancelled silently
    prm::verbose = 1;
    fire_all();
    EXPECT_TRUE(command_runs.empty());
}

TEST_F(TimedCommands, IgnoreByIdGroupAndPrefix) {
    run("tfunc 1 \"pxrun a\"");
    // The group applies to events queued from here on, so b and c belong to group 7 and a does
    // not.
    run("tfunc group 7");
    run("tfunc 1 \"pxrun b\"");
    run("tfunc 1 \"echo c\"");
    run("tfunc group 0");
    // IDs are slot numbers counted from 0, so the first event queued in an empty table is 0.
    EXPECT_EQ(run("tfunc -i 0"), "ignoring tfunction `pxrun a'\n");
    EXPECT_EQ(run("tfunc -ig 7"), "ignoring tfunction `pxrun b'\nignoring tfunction `echo c'\n");
    EXPECT_EQ(run("tfunc -i 1 2"), "");  // -i wants exactly two arguments
    run("tfunc 1 \"pxrun d\"");
    run("tfunc 1 \"pxrun e\"");
    std::string filtered = run("tfunc pxrun");
    // The word narrows the listed lines but not the count, which covers the five events, the
    // ignored ones among them.
    EXPECT_TRUE(filtered.rfind("5 pending tfuncs\n", 0) == 0) << filtered;
    EXPECT_NE(filtered.find("`pxrun d'"), std::string::npos);
    EXPECT_EQ(filtered.find("echo"), std::string::npos);
    EXPECT_EQ(run("tfunc ignore \"pxrun e\""), "ignoring tfunction `pxrun e'\n");
    fire_all();
    EXPECT_EQ(command_runs, std::vector<std::string>{"d"});
}

TEST_F(TimedCommands, StickyEventsSurviveCancellingWhileStuck) {
    EXPECT_EQ(run("tfunc sticky 10"), "sticky time set to 10.000000 seconds\n");
    // An event takes over the sticky time in force when it is queued. This one resists cancelling
    // for 10 seconds; the loose one comes after sticky is turned off and has no such hold.
    run("tfunc 1 \"pxrun stuck\"");
    EXPECT_EQ(run("tfunc sticky"), "sticky off\n");
    run("tfunc 1 \"pxrun loose\"");
    EXPECT_EQ(run("tfunc reset"),
              "event pxrun stuck stuck\n1 timer event with priority less than 100 cancelled\n");
    EXPECT_NE(run("tfunc").find(", sticky "), std::string::npos);
    fire_all();
    EXPECT_EQ(command_runs, std::vector<std::string>{"stuck"});

    // a stuck event whose sticky time has passed is cancelled
    run("tfunc sticky 0");
    run("tfunc 1 \"pxrun late\"");
    run("tfunc sticky");
    EXPECT_EQ(run("tfunc reset"), "1 timer event with priority less than 100 cancelled\n");
    fire_all();
    // The count is still the one run from before, so the late event was freed without running its
    // command.
    EXPECT_EQ(command_runs.size(), 1u);
}

TEST_F(TimedCommands, FullTableIsReported) {
    // Slots are handed out from 0 upwards, so the returned number equals i, provided that the
    // table was empty at the start.
    for (int i = 0; i < kTimedEventSlots; i++) ASSERT_EQ(schedule_timed_command(5, "pxrun fill"), i);
    int complaints = core::complaint_count;
    PrintedText printed;
    // 0 is also the number of the first slot, so the refusal shows in the message and in the
    // complaint count, not in the return value.
    EXPECT_EQ(schedule_timed_command(5, "pxrun one too many"), 0);
    EXPECT_EQ(printed.text(), " *** no timer events available\n");
    EXPECT_EQ(core::complaint_count, complaints + 1);
    double wait = 0;
    EXPECT_TRUE(timed_events_pending_time(&wait));
    // The events were set to 5 seconds a moment ago, so slightly less than that remains.
    EXPECT_GT(wait, 4.9);
    EXPECT_LE(wait, 5.0);
    cancel_timed_events_below_priority(0, false);
}

TEST_F(TimedCommands, LateEventsAndTheSpokenSummary) {
    run("tfunc 0 \"pxrun now\"");
    fire_all();
    std::string bad = run("tfunc bad");
    ASSERT_FALSE(bad.empty());
    EXPECT_NE(bad.find(" were bad\n"), std::string::npos);
    // saybad prints the summary and also hands it to the say command, which is record_say here. A
    // summary split into several words would be recorded with bars between them.
    std::string said = run("tfunc saybad");
    EXPECT_EQ(said, bad);
    ASSERT_EQ(spoken.size(), 1u);
    // one quoted word: the summary without its line end
    EXPECT_EQ(spoken[0] + "\n", bad);
}

TEST_F(TimedCommands, LongWaitsAreRearmedAndDebugTraces) {
    prm::Debug = 1;
    // 30 days are 2592000 seconds, or 2592000000 milliseconds, which is more than the 2147483647 a
    // single timer can take. The wait is therefore cut into stretches.
    std::string trace = run("tfunc 30d \"pxrun later\"");
    prm::Debug = 0;
    EXPECT_EQ(trace, ">30d< 2592000.000000 >pxrun later< >0.000000< >0.000000< 0\n");
    ASSERT_EQ(started_timers.size(), 1u);
    EXPECT_EQ(started_timers.front().milliseconds, 2147483647u);  // the longest GLUT takes
    fire_next();
    EXPECT_TRUE(command_runs.empty());  // fired early: armed again for the rest
    ASSERT_EQ(started_timers.size(), 1u);
    // No real time has passed, so almost the full 30 days still remain and the second stretch is
    // cut to the limit as well.
    EXPECT_EQ(started_timers.front().milliseconds, 2147483647u);
    run("tfunc reset");
    fire_next();  // a cancelled long wait is freed when its timer fires
    EXPECT_TRUE(started_timers.empty());
    EXPECT_EQ(run("tfunc"), "0 pending tfuncs\n");
}

TEST_F(TimedCommands, QueuedBeforeGlutInitIsKeptNotFatal) {
    // GLUT ends the process when a timer is set before glutInit: such events wait
    set_timed_event_starter(nullptr);
    int slot = schedule_timed_command(1, "pxrun early");
    start_deferred_timed_events();  // still no GLUT: nothing is started
    EXPECT_NE(run("tfunc").find("`pxrun early'"), std::string::npos);
    set_timed_event_starter(test_starter);
    start_deferred_timed_events();
    ASSERT_EQ(started_timers.size(), 1u);
    EXPECT_EQ(started_timers.front().slot, slot);
    // The deadline was fixed when the event was queued, so the time spent waiting for the starter
    // is taken off the 1000 milliseconds.
    EXPECT_LE(started_timers.front().milliseconds, 1000u);
    fire_all();
    EXPECT_EQ(command_runs, std::vector<std::string>{"early"});
}

TEST_F(TimedCommands, NothingHappensWithoutGraphics) {
    core::graphics_on = 0;
    EXPECT_EQ(run("tfunc 1 \"pxrun x\""), "");
    EXPECT_EQ(run("tfunc"), "");
    // The time is parsed before the graphics check, so a bad specification is still reported.
    EXPECT_EQ(run("tfunc 5x \"pxrun x\""), " *** unknown time specification `5x'\n");
    EXPECT_EQ(schedule_timed_command(1, "pxrun y"), 0);
    EXPECT_TRUE(started_timers.empty());
    // Switched on again for TearDown, whose tfunc commands need it.
    core::graphics_on = 1;
}

TEST_F(TimedCommands, TmaxSetsTheDeadline) {
    run("tmax 100");
    // The deadline is a time on the program clock, not a remaining span; without a number it is
    // the present moment. Half a second allows for the time between the command and the check.
    EXPECT_NEAR(core::tmax_deadline, program_clock_now() + 100, 0.5);
    run("tmax");
    EXPECT_NEAR(core::tmax_deadline, program_clock_now(), 0.5);
}

}  // namespace
