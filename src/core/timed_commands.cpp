#include "core/timed_commands.h"

#include <GL/freeglut.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/exhibit.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/window_requests.h"

using namespace core;

// Bits of TimedEvent::flags.
enum : int {
    kEventInUse = 1,
    kEventIgnored = 2,  // cancelled: freed without running when its timer fires
    kEventRepeats = 4,
    kEventSticky = 8,  // cannot be cancelled before sticky_until
};

// One slot of the table; a slot is in use from queueing until its timer fires.
struct TimedEvent {
    int id;
    int group;
    int flags;
    int priority;
    double due;         // program-clock seconds when it should fire
    double delay;       // the delay it was queued with (after the negative-delay rule)
    double repeat_min;  // bounds of the repeat interval, seconds
    double repeat_max;
    double sticky_until;       // program-clock seconds
    unsigned char skip_first;  // queued with a negative delay: the first firing runs nothing
    StoredLine line;           // the command line, with the secure mode it was queued in
    bool long_wait;            // the timer was cut to the longest GLUT takes; re-armed for the rest
    bool timer_deferred;       // queued before GLUT was initialised; armed later
};

// GLUT takes the delay as unsigned milliseconds; longer waits are re-armed when they fire.
constexpr double kLongestTimerMilliseconds = (double)INT_MAX;
constexpr double kLateSeconds = 0.3;

static TimedEvent* timed_event_table = nullptr;
static int pending_timed_event_count = 0;
static int fired_event_count = 0;
static int late_event_count = 0;
static bool sticky_mode = false;
static double sticky_seconds = 0;
static bool show_ignored = false;
static int current_group = 0;

namespace core {
bool timed_event_fired = false;
double tmax_deadline = 0;
}  // namespace core

static void glut_timer_starter(unsigned int milliseconds, int slot) {
    glutTimerFunc(milliseconds, fire_timed_event, slot);
}

static TimedEventStarter timer_starter = glut_timer_starter;

void set_timed_event_starter(TimedEventStarter starter) {
    timer_starter = starter ? starter : glut_timer_starter;
}

static bool timers_can_start() { return timer_starter != glut_timer_starter || glutGet(GLUT_INIT_STATE); }

static void ensure_table() {
    if (timed_event_table) return;
    timed_event_table = new TimedEvent[kTimedEventSlots]();
    for (int k = 0; k < kTimedEventSlots; k++) timed_event_table[k].id = k;
}

static void free_slot(TimedEvent& e) {
    e.line = StoredLine{};
    e.flags = 0;
    e.long_wait = e.timer_deferred = false;
    pending_timed_event_count--;
}

// Starts the slot's timer for the given seconds from now.
static void arm_timer(TimedEvent& e, double seconds) {
    double milliseconds = std::floor(seconds * 1000 + 0.5);
    if (!(milliseconds >= 0)) milliseconds = 0;
    e.long_wait = milliseconds > kLongestTimerMilliseconds;
    if (e.long_wait) milliseconds = kLongestTimerMilliseconds;
    if (!timers_can_start()) {
        e.timer_deferred = true;
        return;
    }
    e.timer_deferred = false;
    timer_starter((unsigned int)milliseconds, e.id);
}

void start_deferred_timed_events() {
    if (!timed_event_table || !timers_can_start()) return;
    double now = program_clock_now();
    for (int k = 0; k < kTimedEventSlots; k++) {
        TimedEvent& e = timed_event_table[k];
        if ((e.flags & kEventInUse) && e.timer_deferred) arm_timer(e, e.due - now);
    }
}

// ---- listing, cancelling, ignoring

static void list_timed_events(const std::string& filter) {
    print_output_string(format_count_noun(pending_timed_event_count, "pending tfunc") + "\n");
    double now = program_clock_now();
    for (int k = 0; k < kTimedEventSlots; k++) {
        const TimedEvent& e = timed_event_table[k];
        if (!(e.flags & kEventInUse)) continue;
        const char* command = e.line.text.c_str();
        if (!filter.empty() && !string_starts_with(command, filter)) continue;
        if ((e.flags & kEventIgnored) && !show_ignored) continue;
        char numbers[300];
        snprintf(numbers, sizeof numbers,
                 "' in %.2fs, offset %.2f, expected %.2f, priority %d, ID %d, group %d", e.due - now, e.delay,
                 e.due, e.priority, e.id, e.group);
        std::string line = std::string("`") + command + numbers;
        if (e.flags & kEventIgnored) line += ", ignore";
        if (e.flags & kEventSticky) {
            snprintf(numbers, sizeof numbers, ", sticky %f", e.sticky_until);
            line += numbers;
        }
        if (e.flags & kEventRepeats) {
            snprintf(numbers, sizeof numbers, ", repeat %f %f\n", e.repeat_min, e.repeat_max);
            line += numbers;
        } else {
            line += "\n";
        }
        print_output_string(line);
    }
}

void cancel_timed_events_below_priority(int limit, bool report) {
    if (!timed_event_table) return;
    if (limit < 1) limit = 100;
    double now = program_clock_now();
    int cancelled = 0;
    for (int k = 0; k < kTimedEventSlots; k++) {
        TimedEvent& e = timed_event_table[k];
        if (!(e.flags & kEventInUse) || (e.flags & kEventIgnored) || e.priority >= limit) continue;
        if ((e.flags & kEventSticky) && e.sticky_until > now) {
            print_output_string("event " + e.line.text + " stuck\n");
            continue;
        }
        e.flags |= kEventIgnored;
        cancelled++;
    }
    if (cancelled > 0 && report && prm::verbose)
        print_output_string(format_count_noun(cancelled, "timer event") + " with priority less than " +
                            std::to_string(limit) + " cancelled\n");
}

enum class IgnoreBy { id, group, prefix };

static void ignore_timed_events(IgnoreBy by, int number, const std::string& prefix) {
    for (int k = 0; k < kTimedEventSlots; k++) {
        TimedEvent& e = timed_event_table[k];
        if (!(e.flags & kEventInUse)) continue;
        const char* command = e.line.text.c_str();
        bool match = by == IgnoreBy::id      ? e.id == number
                     : by == IgnoreBy::group ? e.group == number
                                             : string_starts_with(command, prefix);
        if (!match) continue;
        e.flags |= kEventIgnored;
        print_output_string(std::string("ignoring tfunction `") + command + "'\n");
    }
}

bool timed_events_pending_time(double* seconds) {
    if (!timed_event_table || pending_timed_event_count <= 0) return false;
    double now = program_clock_now();
    double longest = 0;
    for (int k = 0; k < kTimedEventSlots; k++) {
        const TimedEvent& e = timed_event_table[k];
        if ((e.flags & kEventInUse) && e.due - now > longest) longest = e.due - now;
    }
    *seconds = longest;
    return true;
}

// The late-event statistics; with speak, also spoken through `say`.
static void report_late_events(bool speak) {
    if (fired_event_count <= 0) return;
    char text[120];
    snprintf(text, sizeof text, "%d of %d (%.1f%%) were bad\n", late_event_count, fired_event_count,
             100.0 * late_event_count / fired_event_count);
    print_output_text(text);
    if (!speak) return;
    // The spoken line is a command line: keep the text inside its quotes, so that
    // nothing in it can end the quoted word and start another command.
    std::string spoken;
    for (const char* p = text; *p; p++)
        if (*p != '"' && *p != '\\' && (unsigned char)*p >= 32) spoken += *p;
    execute_command_string(("say \"" + spoken + "\"").c_str());
}

// ---- queueing

// How a queued event repeats: not at all, or after a random time between from and to
// (from alone: exactly from; neither: the event's own delay).
struct TimedRepeat {
    bool repeats = false;
    std::optional<double> from;
    std::optional<double> to;
};

// Queues one event; the slot index, or -1 when nothing was queued. Without a priority
// (or with one below 1) the event gets the default priority.
static int queue_timed_event(const StoredLine& line, std::optional<int> priority, const TimedRepeat& repeat,
                             double delay) {
    int k = 0;
    while (k < kTimedEventSlots && (timed_event_table[k].flags & kEventInUse)) k++;
    if (k == kTimedEventSlots) {
        report_message("!no timer events available");
        return -1;
    }
    TimedEvent& e = timed_event_table[k];
    e.line = line;
    e.flags = kEventInUse;
    e.priority = priority && *priority > 0 ? *priority : kDefaultTimedPriority;
    e.skip_first = 0;
    if (delay < 0) {
        delay = 0.01;
        e.skip_first = 1;
    }
    double now = program_clock_now();
    e.due = now + delay;
    e.delay = delay;
    e.group = current_group;
    e.repeat_min = e.repeat_max = 0;
    e.sticky_until = 0;
    if (repeat.repeats) {
        e.flags |= kEventRepeats;
        e.repeat_min = repeat.from.value_or(delay);
        e.repeat_max = repeat.to.value_or(e.repeat_min);
    }
    if (sticky_mode) {
        e.flags |= kEventSticky;
        e.sticky_until = now + sticky_seconds;
    }
    pending_timed_event_count++;
    arm_timer(e, delay);
    return k;
}

// What every `tfunction` line does first; false when there is no window to time events.
static bool prepare_timed_events(const char* word, const char* command, double delay, double repeat_from,
                                 double repeat_to, int word_int) {
    if (prm::Debug)
        print_printf(">%s< %f >%s< >%f< >%f< %d\n", word, delay, command, repeat_from, repeat_to, word_int);
    if (!graphics_on) return false;
    ensure_table();
    start_deferred_timed_events();
    return true;
}

int schedule_timed_command(double delay_seconds, const char* line, int priority) {
    const char* command = line ? line : "";
    if (!prepare_timed_events("", command, delay_seconds, 0, 0, 0)) return 0;
    const int k = queue_timed_event(store_command_line(command), priority, {}, delay_seconds);
    return k < 0 ? 0 : k;
}

// ---- firing

void fire_timed_event(int slot) {
    run_pending_interrupt_scripts();
    if (!timed_event_table || slot < 0 || slot >= kTimedEventSlots) return;
    TimedEvent& e = timed_event_table[slot];
    if (!(e.flags & kEventInUse)) return;
    double now = program_clock_now();
    // a wait longer than one GLUT timer goes on; a cancelled one may end early
    if (e.long_wait && !(e.flags & kEventIgnored) && e.due - now > 0.0005) {
        arm_timer(e, e.due - now);
        return;
    }
    if (!(e.flags & kEventIgnored)) {
        request_window_redisplay(kViewWindow);
        timed_event_fired = true;
        // the slot keeps its line: the interpreter works on a copy, a repeat needs the original
        if (e.skip_first)
            e.skip_first = 0;
        else
            run_stored_line(e.line);
        fired_event_count++;
        if (std::fabs(e.due - now) > kLateSeconds) late_event_count++;
        // the interval runs from the end of this run; the new event gets the current group
        // (a run that cancelled its own event ends the repeats)
        if ((e.flags & kEventRepeats) && !(e.flags & kEventIgnored)) {
            double next = random_uniform(e.repeat_min, e.repeat_max);
            // the repeat keeps the mark of the line as it was queued, not the mode of now
            const StoredLine line = e.line;
            if (prm::Debug)
                print_printf(">%s< %f >%s< >%f< >%f< %d\n", "", next, line.text.c_str(), e.repeat_min,
                             e.repeat_max, 0);
            int k = queue_timed_event(line, e.priority, {true, e.repeat_min, e.repeat_max}, next);
            if (k >= 0 && (e.flags & kEventSticky)) {
                timed_event_table[k].flags |= kEventSticky;
                timed_event_table[k].sticky_until = e.sticky_until;
            }
        }
    }
    free_slot(e);
}

// ---- commands

namespace {
// The keywords `tfunction` takes in place of a time.
enum class TimedKeyword { cancel, ignore_by_id, report_late, sticky, show, group };
constexpr OptionRow<TimedKeyword> kTimedKeywords[] = {
    {"reset", TimedKeyword::cancel, OptionMatch::exact},
    {"init", TimedKeyword::cancel, OptionMatch::exact},
    {"ignore", TimedKeyword::cancel, OptionMatch::exact},
    {"-i", TimedKeyword::ignore_by_id, OptionMatch::min_length, 2},  // "-ig" ignores a group
    {"bad", TimedKeyword::report_late, OptionMatch::exact},
    {"saybad", TimedKeyword::report_late, OptionMatch::exact},
    {"sticky", TimedKeyword::sticky, OptionMatch::exact},
    {"show", TimedKeyword::show, OptionMatch::exact},
    {"group", TimedKeyword::group, OptionMatch::exact},
};
constexpr OptionRow<bool> kRepeatWord[] = {{"repeat", true}};
}  // namespace

COMMAND_HANDLER(tfunction_command) {
    // copies: the shared word buffers are overwritten by any command line run meanwhile
    const int n = args.count();
    const std::string first = args.word(1), command = args.word(2), mode = args.word(4);
    double delay, repeat_from, repeat_to;
    if (!parse_time_specification(first.c_str(), &delay)) return;
    if (!parse_time_specification(args.word(5), &repeat_from)) return;
    if (!parse_time_specification(args.word(6), &repeat_to)) return;
    const int word_int = args.integer(2);
    const signed char second_kind = n >= 2 ? args.kind(2) : kKindText;
    if (!prepare_timed_events(first.c_str(), command.c_str(), delay, repeat_from, repeat_to, word_int))
        return;

    const std::optional<TimedKeyword> keyword = match_option_row(first.c_str(), kTimedKeywords);
    if (n <= 0) {
        list_timed_events("");
    } else if (keyword == TimedKeyword::cancel) {
        if (n == 1)
            cancel_timed_events_below_priority(100, true);
        else if (second_kind == kKindText)
            ignore_timed_events(IgnoreBy::prefix, 0, command.c_str());
        else
            cancel_timed_events_below_priority(word_int, true);
    } else if (keyword == TimedKeyword::ignore_by_id) {
        if (n == 2) ignore_timed_events(first == "-ig" ? IgnoreBy::group : IgnoreBy::id, word_int, "");
    } else if (keyword == TimedKeyword::report_late) {
        report_late_events(first == "saybad");
    } else if (keyword == TimedKeyword::sticky) {
        if (n == 1) {
            sticky_mode = false;
            print_output_text("sticky off\n");
        } else {
            sticky_seconds = std::strtod(command.c_str(), nullptr);
            sticky_mode = true;
            print_printf("sticky time set to %f seconds\n", sticky_seconds);
        }
    } else if (keyword == TimedKeyword::show) {
        show_ignored = !show_ignored;
        print_output_text(show_ignored ? "showing ignored\n" : "not showing ignored\n");
    } else if (keyword == TimedKeyword::group && n >= 2) {
        current_group = word_int;
    } else if (n == 1) {
        list_timed_events(first);
    } else {
        TimedRepeat repeat;
        repeat.repeats = n >= 4 && match_option_row(mode.c_str(), kRepeatWord);
        if (n >= 5) repeat.from = repeat_from;
        if (n >= 6) repeat.to = repeat_to;
        queue_timed_event(store_command_line(command),
                          n >= 3 ? std::optional<int>(args.integer(3)) : std::nullopt, repeat, delay);
    }
}

COMMAND_HANDLER(tmax_command) { tmax_deadline = program_clock_now() + (nargs >= 1 ? doubles[0] : 0); }

void register_timer_commands() {
    register_command("tfunction,tfunc,tfun", tfunction_command);
    register_command("tmax", tmax_command);
    register_command("timer", timer_command);
    register_command("minterrupt", minterrupt_command);
}
