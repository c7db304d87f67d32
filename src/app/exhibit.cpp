/*
 * Runs a show of numbered demo scripts and handles the `demo` and `exhibit` commands. `demo Ndemos
 * N` comes first: it sizes the table of weights, holds and call counts and opens the log, and
 * until then the chooser and the log have nothing to work on. A bare `demo` then draws a sequence
 * by weight and queues its script as a timed `read` command instead of running it on the spot,
 * after cancelling what earlier demos left in the queue. `exhibit interrupt` stores a command line
 * that pointer motion in the view window sets off. The state lives in static variables of the
 * file, so a process holds one exhibit at a time.
 */
#include "app/exhibit.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/exhibit.h"
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "core/timed_commands.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

// ---------------------------------------------------------------------------
// The demo table

struct DemoRecord {
    double pick_weight = 1;  // relative chance of being chosen
    int hold = 0;            // held back while 1 or more; may go below 0
    int order = 0;           // choice counter when last chosen
    int called = 0;          // times chosen
    bool named = false;      // set by `demo prob`
    std::string name;
};

// N + 1 records once `demo Ndemos` has run (only the first N are used); empty before.
static std::vector<DemoRecord> demo_table;
static int demo_count = 0;
// How many choices a sequence sits out after it was chosen; `demo Ndemos` caps it at demo_count -
// 1.
static int demo_lag = 0;
static int choice_counter = 0;

// Priority of queued demo scripts: they survive `reset` (which cancels below 100), and
// the next demo cancels everything below 103.
constexpr int kDemoPriority = 102;
constexpr int kDemoCancelBelow = 103;
constexpr double kDemoDelaySeconds = 0.02;
// Draws before the chooser gives up (weights near 0 could make it spin for long).
constexpr int kMaxChoiceDraws = 1000000;

// Clock reading taken when the starting log is written; the closing log measures its duration from
// it.
static double exhibit_start_time = 0;
static bool exhibit_log_started_securely = false;
// Set by the first exhibit_window_step and not cleared again, so a later `demo closewin` or `demo
// iconifywin` does nothing.
static bool exhibit_windows_closed = false;
static bool have_interrupt_action = false;
static StoredLine exhibit_interrupt_action;
static StoredLine exhibit_restart_action;
static double exhibit_restart_first = 45;
static double exhibit_restart_delay = 5;
static bool fullscreen_vetoed = false;

static bool demos_initialised() { return !demo_table.empty(); }

// How a sequence appears in messages and the log; an unnamed one by its script.
static std::string demo_display_name(int i) {
    // The index is not checked here, so callers pass one below demo_count.
    const DemoRecord& d = demo_table[(size_t)i];
    return d.named ? d.name : "demo" + std::to_string(i);
}

// Draws a sequence by rejection: a random index is taken, then accepted if a uniform draw falls
// below its weight. With weights 1 and 0.5 the second is accepted half as often as the first.
// Returns the index, or -1 when nothing can be chosen, in which case holds and counts stay
// unchanged. Without a table it returns 0, which looks like a valid index, so callers test
// demos_initialised first.
int choose_demo_sequence() {
    if (demo_count < 1 || !demos_initialised()) return 0;
    // Looks for a candidate before drawing; otherwise a table with nothing to choose would use up
    // all kMaxChoiceDraws draws before failing.
    bool any_eligible = false;
    for (int i = 0; i < demo_count; i++)
        if (demo_table[(size_t)i].hold < 1 && demo_table[(size_t)i].pick_weight > 0) any_eligible = true;
    if (!any_eligible) return -1;
    int chosen = -1;
    for (int draw = 0; draw < kMaxChoiceDraws && chosen < 0; draw++) {
        int r = random_integer(0, demo_count);
        // An index outside 0 to demo_count - 1 is drawn again, which also keeps the spare last
        // record of the table out of play.
        if (r < 0 || r >= demo_count || demo_table[(size_t)r].hold >= 1) continue;
        if (random_next_uniform() < demo_table[(size_t)r].pick_weight) chosen = r;
    }
    if (chosen < 0) return -1;
    // The loop below lowers the chosen record too, hence the + 1. With a lag of 2 the hold goes
    // from 3 to 2 at once, then to 1 and 0 after the next two choices, so the sequence sits out
    // exactly two choices and can return on the third.
    demo_table[(size_t)chosen].hold = demo_lag + 1;
    for (int i = 0; i < demo_count; i++) demo_table[(size_t)i].hold--;
    demo_table[(size_t)chosen].order = choice_counter++;
    demo_table[(size_t)chosen].called++;
    return chosen;
}

// Writes the starting line, or the closing statistics when starting is false. The text goes to
// PXexhibit.log if the program was started from the command line, otherwise to standard output.
void write_exhibit_log(bool starting) {
    if (!demos_initialised()) {
        report_message("!Demos not initialized.");
        return;
    }
    FILE* log = nullptr;
    if (core::started_from_command_line) {
        // A log started in secure mode (by a knot file's stored command) stays unwritten,
        // the closing statistics of the program's exit included.
        if (starting) exhibit_log_started_securely = core::secure_mode != 0;
        SecureModeScope secure(exhibit_log_started_securely);
        if (secure_mode_refuses("writing the exhibit log")) return;
        // Starting truncates the log and closing appends, so the closing statistics follow the
        // starting line. If the file cannot be opened the call ends without a message.
        log = std::fopen("PXexhibit.log", starting ? "w" : "a");
        if (!log) return;
    }
    std::string text;
    char line[600];
    if (starting) {
        snprintf(line, sizeof line, "Plexorum exhibit started at %s with %d sequences.\n",
                 format_current_date().c_str(), demo_count);
        text = line;
        exhibit_start_time = program_clock_now();
    } else {
        snprintf(line, sizeof line, "Plexorum exhibit exited at  %s after ", format_current_date().c_str());
        text = line;
        text += format_duration(program_clock_now() - exhibit_start_time);
        text += ".\n\n";
        int sum = 0, most = 0, least = 0, most_count = -1, least_count = 2000000000;
        for (int i = 0; i < demo_count; i++) {
            const int c = demo_table[(size_t)i].called;
            sum += c;
            // The strict comparisons let the lowest index win a tie, both here and for the least
            // called.
            if (c > most_count) most = i, most_count = c;
            if (c < least_count) least = i, least_count = c;
        }
        snprintf(line, sizeof line, "%d demo sequences called.\n", sum);
        text += line;
        snprintf(line, sizeof line, "Sequence #%d (%s) called most with %d times.\n", most,
                 demo_display_name(most).c_str(), most_count);
        text += line;
        snprintf(line, sizeof line, "Sequence #%d (%s) called least with %d times.\n\n", least,
                 demo_display_name(least).c_str(), least_count);
        text += line;
        // Without any call the shares below would divide by zero. The last figure of each line is
        // the calls relative to an even spread: with 4 sequences and 10 calls in all, one called 5
        // times shows 4 * 5 / 10 = 2.000, twice its even share. It stands beside the weight for
        // comparison.
        if (sum > 0) {
            for (int i = 0; i < demo_count; i++) {
                const DemoRecord& d = demo_table[(size_t)i];
                snprintf(line, sizeof line, "Sequence #%d (%s) called %d times (%.3f, %.3f).\n", i,
                         demo_display_name(i).c_str(), d.called, d.pick_weight,
                         (double)demo_count * d.called / sum);
                text += line;
            }
        }
    }
    if (log) {
        std::fputs(text.c_str(), log);
        close_file_checked(log);
    } else {
        write_text(stdout, text.c_str());
    }
}

// Queues demo script I after cancelling everything below the demo priority.
static void play_demo(int i) {
    // Before `demo Ndemos` demo_count is 0, so every number is ignored here without a message.
    if (i < 0 || i >= demo_count) return;
    // Must come before the scheduling below: the new command has priority 102 and would itself be
    // cancelled by the limit of 103.
    cancel_timed_events_below_priority(kDemoCancelBelow, false);
    char line[64];
    snprintf(line, sizeof line, "read demo%d.pxs", i);
    schedule_timed_command(kDemoDelaySeconds, line, kDemoPriority);
}

// Once per run: the control panel and the command window leave the show (destroyed
// or iconified) and printing stops.
static void exhibit_window_step(bool destroy) {
    if (exhibit_windows_closed) return;
    exhibit_windows_closed = true;
    core::panel_in_view_window = 0;
    core::supersilent_mode = 1;
    ui::console_active = 0;
    ui::console_drawing_enabled = 0;
    ui::control_panel_active = 0;
    // The flags above are set without graphics as well; only the GLUT calls need a display.
    if (!core::graphics_on) return;
    for (int slot : {kPanelWindow, kCommandWindow}) {
        WindowRecord& w = ui::window_table[slot];
        if (!w.open || w.id == kWindowNotOpen) continue;
        // GLUT destroys or iconifies by way of the current window, so each window is made current
        // first.
        glutSetWindow(w.id);
        if (destroy) {
            glutDestroyWindow(w.id);
            w.open = 0;
            w.id = kWindowNotOpen;
        } else {
            glutIconifyWindow();
        }
    }
    // Destroying the current window leaves GLUT without one, so the view window is made current
    // again for the calls that follow.
    if (ui::window_table[kViewWindow].open) glutSetWindow(ui::window_table[kViewWindow].id);
}

namespace {
enum class DemoWord { count, test_picks, list, close_windows, iconify_windows, weight };
// "prob" (a weight) is taken only after the checks of the word count
constexpr OptionRow<DemoWord> kDemoWords[] = {
    {"Ndemos", DemoWord::count},
    {"TestP", DemoWord::test_picks, OptionMatch::exact},
    {"probs", DemoWord::list, OptionMatch::exact},
    {"closewin", DemoWord::close_windows, OptionMatch::exact},
    {"iconifywin", DemoWord::iconify_windows, OptionMatch::exact},
    {"prob", DemoWord::weight},
};
}  // namespace

// The words of the table are tried first; what remains is told apart by the number of arguments.
// words counts from 1, while ints, doubles and kinds count from 0: in `demo prob 2 0.5 knots` the
// sequence is ints[1], the weight doubles[2] and the name words[4]. The order of the branches
// matters: `demo prob 3` has too few arguments for a weight and is taken as the script prob3.pxs.
COMMAND_HANDLER(demo_command) {
    const char* word = args.word(1);
    const std::optional<DemoWord> demo_word = args.option(1, kDemoWords);
    if (demo_word == DemoWord::count) {
        const int n = nargs >= 2 ? ints[1] : 0;
        if (n < 1) {
            report_message("!Bad value for Ndemos.");
            return;
        }
        demo_count = n;
        // The default lag is half the count, 2 for 5 sequences. A given lag is capped at n - 1, so
        // `demo Ndemos 5 9` gives 4 and at least one sequence is always free of a hold.
        demo_lag = nargs < 3 ? n / 2 : (n - 1 < ints[2] ? n - 1 : ints[2]);
        print_printf("Ndemos set to %d, demo lag set to %d.\n", demo_count, demo_lag);
        // Replaces every record, so weights and names set by `demo prob` are lost and must be
        // given after `demo Ndemos`. The log call below needs the table to exist already.
        demo_table.assign((size_t)n + 1, DemoRecord{});
        core::exhibit_mode = 1;
        write_exhibit_log(true);
    } else if (demo_word == DemoWord::test_picks) {
        if (!demos_initialised()) {
            report_message("!Demos not initialized.");
            return;
        }
        const int rounds = nargs >= 2 ? ints[1] : 0;
        write_exhibit_log(true);
        // These are real choices: they raise the call counts and move the holds that later demos
        // start from.
        for (int k = 0; k < rounds; k++)
            if (choose_demo_sequence() < 0) break;
        write_exhibit_log(false);
    } else if (demo_word == DemoWord::list) {
        for (int i = 0; i < demo_count; i++) {
            const DemoRecord& d = demo_table[(size_t)i];
            print_printf("Demo #%d: p = %f, k = %d, called = %d.\n", i, d.pick_weight, d.hold, d.called);
        }
    } else if (demo_word == DemoWord::close_windows || demo_word == DemoWord::iconify_windows) {
        exhibit_window_step(demo_word == DemoWord::close_windows);
    } else if (nargs > 4) {
        report_message("!Wrong number of arguments.");
    } else if (nargs == 0) {
        if (!demos_initialised()) {
            report_message("!Demos not initialized.");
            return;
        }
        const int i = choose_demo_sequence();
        if (i < 0) {
            report_message("!No demo can be chosen: every sequence not held back has a weight of 0 or less.");
            return;
        }
        char line[400];
        snprintf(line, sizeof line, "%s %.2f\n", demo_display_name(i).c_str(), program_clock_now());
        write_text(stdout, line);
        play_demo(i);
    } else if (nargs >= 3 && demo_word == DemoWord::weight) {
        const int i = ints[1];
        if (i < 0 || i >= demo_count) {
            report_message("!No demo with that number.");
            return;
        }
        DemoRecord& d = demo_table[(size_t)i];
        d.pick_weight = doubles[2];
        d.named = true;
        // A sequence given a weight without a name shows as a blank in messages and the log, not
        // as its script.
        d.name = nargs >= 4 ? words[4] : " ";
    } else if (nargs == 1) {
        if (kinds[0] == kKindInteger) play_demo(ints[0]);
    } else if (nargs == 2) {
        // The name goes into a queued command line: quoted, so that nothing in it can
        // end the word or start another command.
        for (const char* p = word; *p; p++) {
            // The cast keeps bytes from 128 up, as in UTF-8 names, from turning negative where
            // char is signed and being refused as control characters.
            if (*p == '"' || (unsigned char)*p < 32) {
                report_formatted("!bad demo name `%s'", word);
                return;
            }
        }
        // In secure mode the script is one of the home's demos: the name stays inside
        // that folder.
        std::string script = word;
        if (core::secure_mode) {
            if (std::strchr(word, '/') || std::strstr(word, "..")) {
                secure_mode_refuses("demo scripts outside the demos folder");
                return;
            }
            script = core::installation_folder + "/demos/" + script;
        }
        // `demo knot 4` queues knot4.pxs, in secure mode under the demos folder of the
        // installation. The number is not held against demo_count, and unlike play_demo this
        // branch cancels nothing already queued.
        const std::string line = "read \"" + script + std::to_string(ints[1]) + ".pxs\"";
        schedule_timed_command(kDemoDelaySeconds, line.c_str(), kDemoPriority);
    }
}

// ---------------------------------------------------------------------------
// The exhibit command

void exhibit_pointer_motion(int, int) {
    // Motion in the first two seconds of the program clock is ignored. After that the flag is used
    // up by the first motion, so the stream of events from one movement runs the action once,
    // until the flag is set again.
    if (program_clock_now() < 2.0 || !core::timed_event_fired) return;
    core::timed_event_fired = false;
    if (!have_interrupt_action) return;
    write_text(stdout, ("exhibit interrupted, executing `" + exhibit_interrupt_action.text + "'.\n").c_str());
    run_stored_line(exhibit_interrupt_action);
}

COMMAND_HANDLER(exhibit_command) {
    if (nargs < 1) return;
    // match_option gives the position in the list, so the case numbers must follow the order of
    // the words.
    switch (match_option(words[1], {"interrupt", "restart", "test", "fullscreen"})) {
        case 0:  // interrupt
            if (nargs >= 2) {
                exhibit_interrupt_action = store_command_line(words[2]);
                have_interrupt_action = true;
                if (core::graphics_on && ui::window_table[kViewWindow].open) {
                    // GLUT attaches the motion callback to the current window, so the view window
                    // has to be current before it is registered.
                    glutSetWindow(ui::window_table[kViewWindow].id);
                    glutPassiveMotionFunc(exhibit_pointer_motion);
                }
                write_text(
                    stdout,
                    ("Exhibit interrupt action set to `" + exhibit_interrupt_action.text + "'.\n").c_str());
            } else if (core::graphics_on && glutGetWindow()) {
                glutPassiveMotionFunc(nullptr);
            }
            break;
        case 1: {  // restart
            if (nargs < 2) return;
            exhibit_restart_action = store_command_line(words[2]);
            if (nargs >= 3) exhibit_restart_first = doubles[2];
            if (nargs >= 4) exhibit_restart_delay = doubles[3];
            char delay[64];
            snprintf(delay, sizeof delay, "', after a delay of %.1f seconds.\n", exhibit_restart_delay);
            write_text(stdout,
                       ("Exhibit restart action set to `" + exhibit_restart_action.text + delay).c_str());
            break;
        }
        case 2:  // test
            if (run_script_file("../exhibits/ExhibitTest.pxs")) execute_command_string("panel set DemoA 10");
            break;
        // `exhibit fullscreen 0` sets a veto and a nonzero number lifts it; `exhibit fullscreen
        // go` runs the `fullscreen` command only while no veto stands.
        case 3: {  // fullscreen
            if (nargs < 2) return;
            constexpr OptionRow<bool> kGo[] = {{"go", true}};
            if (match_option_row(words[2], kGo)) {
                if (!fullscreen_vetoed) execute_command_string("fullscreen");
            } else {
                fullscreen_vetoed = ints[1] == 0;
            }
            break;
        }
        default: break;
    }
}

static COMMAND_HANDLER(abcd_command) { print_pointer_position(); }

void register_exhibit_commands() {
    register_command("demo", demo_command);
    register_command("abcd", abcd_command);
    register_command("exhibit", exhibit_command);
}
