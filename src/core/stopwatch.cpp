/*
 * Measures elapsed time on a steady clock for the program clock, a main timer and a table of named
 * timers, and turns time texts into seconds. The main timer is not a stopwatch of its own: its
 * start and stop are readings of program_clock, and so are the save and load marks, so differences
 * between them are plain seconds. Time texts with a colon go through the clock-time parser and
 * become a wait until that time of day; others are a number with an optional unit letter. The
 * timer command copies its words and hands them to a worker, which picks the action from a table.
 */
#include "core/stopwatch.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/strings.h"

using namespace core;

// Comes from a monotonic clock, so changing the system time does not disturb a running timer. The
// value has no calendar meaning; only differences between two readings count.
int64_t steady_clock_nanoseconds() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace core {
Stopwatch program_clock;

// Both marks are readings of program_clock. While the start is still 0, the main timer counts from
// the zero of that clock.
double timer_start_seconds = 0;
double timer_stop_seconds = 0;
// A negative value means that nothing has been saved or loaded yet. The setters must be given
// readings of program_clock, because the worker subtracts them from program_clock_now().
double last_save_seconds = -1;
double last_load_seconds = -1;
}  // namespace core

void set_last_save_seconds(double seconds) { last_save_seconds = seconds; }
void set_last_load_seconds(double seconds) { last_load_seconds = seconds; }

static std::map<std::string, Stopwatch> named_timers;

void stopwatch_init(Stopwatch& w) {
    w.start = steady_clock_nanoseconds();
    w.last_elapsed = 0;
}

// Moves the start only; last_elapsed keeps its former reading, which stopwatch_init would clear.
void stopwatch_restart(Stopwatch& w) { w.start = steady_clock_nanoseconds(); }

// Stores the reading in last_elapsed as well, so even a mere query needs a modifiable stopwatch.
// The optional output gets the whole nanosecond count before it is converted to a double.
double stopwatch_elapsed_seconds(Stopwatch& w, int64_t* nanoseconds) {
    w.last_elapsed = steady_clock_nanoseconds() - w.start;
    if (nanoseconds) *nanoseconds = w.last_elapsed;
    return (double)w.last_elapsed * 1e-9;
}

double stopwatch_elapsed_milliseconds(Stopwatch& w) {
    w.last_elapsed = steady_clock_nanoseconds() - w.start;
    return (double)w.last_elapsed * 1e-6;
}

double program_clock_now(int64_t* nanoseconds) {
    return stopwatch_elapsed_seconds(program_clock, nanoseconds);
}

double program_clock_seconds() { return program_clock_now(); }

double seconds_since_timer_start() { return program_clock_now() - timer_start_seconds; }

int program_run_milliseconds_rounded(double* milliseconds) {
    // The added half makes the cast below round to nearest instead of cutting down: 12.6 ms
    // becomes 13.1 and returns 13.
    double ms = stopwatch_elapsed_milliseconds(program_clock) + 0.5;
    if (milliseconds) *milliseconds = ms;
    return (int)ms;
}

// ---- time specifications

bool parse_time_specification(const char* text, double* seconds) {
    *seconds = 0;
    if (!text || !*text) return true;
    if (std::isalpha((unsigned char)text[0])) return true;  // keywords pass unchanged
    // Takes -inf and the like as a keyword too, leaving 0 seconds. Read as a number, it would be
    // an infinity, which the finiteness test below refuses.
    if (text[0] == '-' && text[1] == 'i') return true;
    if (std::strchr(text, ':')) {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        char clock[16];
        // The present local time is written as HH:MM:SS, eight characters and the terminator, so
        // that it passes through the same parser as the requested time.
        std::strftime(clock, sizeof clock, "%T", &parts);
        return seconds_until_clock_time(clock, text, seconds);
    }
    std::string number = text;
    double unit = 1;
    // A unit letter needs a number before it, so a single character such as "5" is read as plain
    // seconds. With a suffix, "1.5h" gives 1.5 * 3600 = 5400, and "2D" counts as days because the
    // letter is lowered first.
    if (number.size() >= 2) {
        unsigned char last = (unsigned char)std::tolower((unsigned char)number.back());
        if (std::isalpha(last)) {
            switch (last) {
                case 'd': unit = 86400; break;
                case 'h': unit = 3600; break;
                case 'm': unit = 60; break;
                case 's': unit = 1; break;
                default: report_formatted("!unknown time specification `%s'", text); return false;
            }
            number.pop_back();
        }
    }
    const char* start = number.c_str();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    // an unreadable number, or one beyond the range of a double, is refused
    if (end == start || !std::isfinite(value) || !std::isfinite(unit * value)) {
        report_formatted("!bad time specification `%s", text);
        return false;
    }
    *seconds = unit * value;
    return true;
}

// The integer at the start of a piece of a clock time.
static bool clock_integer(const std::string& piece, long* out) {
    const char* start = piece.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // refuse a good number.
    errno = 0;
    long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        report_message("!bad time specification");
        return false;
    }
    *out = value;
    return true;
}

// Gives seconds since midnight, plus or minus an offset in seconds. The offset is split off first,
// so am or pm stands before it: "9:15pm-300" gives 32400 + 900 + 43200 - 300 = 76200. The output
// is written only on success.
bool parse_clock_time(const std::string& spec, double* seconds) {
    std::string text = spec;
    long offset = 0;
    std::vector<std::string> pieces = split_string("+", text);
    if (pieces.size() == 2) {
        text = pieces[0];
        if (!clock_integer(pieces[1], &offset)) return false;
    } else {
        pieces = split_string("-", text);
        if (pieces.size() == 2) {
            text = pieces[0];
            if (!clock_integer(pieces[1], &offset)) return false;
            offset = -offset;
        }
    }
    if (string_ends_with(text, "am")) {
        replace_all_occurrences(text, "am", "");
    } else if (string_ends_with(text, "pm")) {
        replace_all_occurrences(text, "pm", "");
        offset += 43200;
    }
    pieces = split_string(":", text);
    double total = (double)offset;
    if (pieces.size() >= 1 && pieces.size() <= 3) {
        // Pieces count from the hours down, whatever their number: "1:30" is an hour and a half,
        // 5400 seconds, and "1:30:15" is 5415.
        static const double scale[3] = {3600, 60, 1};
        for (size_t i = 0; i < pieces.size(); i++) {
            long value;
            if (!clock_integer(pieces[i], &value)) return false;
            total += scale[i] * (double)value;
        }
    }
    *seconds = total;
    return true;
}

bool seconds_until_clock_time(const std::string& now_text, const std::string& spec_text, double* seconds) {
    double now, spec;
    if (!parse_clock_time(now_text, &now) || !parse_clock_time(spec_text, &spec)) return false;
    double difference = spec - now;
    // A time already past today means the same time tomorrow: at 23:00 (82800) a request for 1:00
    // (3600) gives -79200, and a day more makes 7200. Equal times give 0.
    if (difference < 0) difference += 86400;
    *seconds = difference;
    return true;
}

// ---- named timers

void start_named_timer(const std::string& name) {
    auto found = named_timers.find(name);
    if (found != named_timers.end()) {
        // Starting a known name again sets it back to zero without a message; no second timer is
        // made.
        stopwatch_restart(found->second);
        return;
    }
    if (prm::verbose) print_output_string("creating timer `" + name + "'\n");
    // stopwatch_init is not called here, so a new timer's start is whatever Stopwatch's own
    // initialisation sets.
    named_timers.emplace(name, Stopwatch());
}

void print_named_timer(const std::string& name, char letter) {
    auto found = named_timers.find(name);
    if (found == named_timers.end()) {
        print_output_string("no timer named `" + name + "'\n");
        return;
    }
    double seconds = stopwatch_elapsed_seconds(found->second);
    switch (letter) {
        case 'a': print_output_string(name + ": " + format_duration(seconds) + "\n"); break;
        case 'd': print_printf("%f\n", seconds / 86400); break;
        case 'h': print_printf("%f\n", seconds / 3600); break;
        case 'm': print_printf("%f\n", seconds / 60); break;
        case 's': print_printf("%f\n", seconds); break;
        default:
            // A zero letter becomes an empty string, so no NUL character gets into the output.
            print_output_string("unknown option `" + (letter ? std::string(1, letter) : std::string()) +
                                "'\n");
            break;
    }
}

void clear_named_timers() { named_timers.clear(); }

static void print_duration_line(double seconds, const char* after) {
    print_output_string(format_duration(seconds) + after);
}

namespace {
enum class TimerAction { start, list, reset, stop, print, check, write, saved, loaded, run, die };
// every word whole but "print", which may be shortened
constexpr OptionRow<TimerAction> kTimerActions[] = {
    {"start", TimerAction::start, OptionMatch::exact},
    {"list", TimerAction::list, OptionMatch::exact},
    {"reset", TimerAction::reset, OptionMatch::exact},
    {"stop", TimerAction::stop, OptionMatch::exact},
    {"print", TimerAction::print},
    {"check", TimerAction::check, OptionMatch::exact},
    {"write", TimerAction::write, OptionMatch::exact},
    {"saved", TimerAction::saved, OptionMatch::exact},
    {"loaded", TimerAction::loaded, OptionMatch::exact},
    {"run", TimerAction::run, OptionMatch::exact},
    {"die", TimerAction::die, OptionMatch::exact},
};
}  // namespace

void timer_command_worker(const char* option, const char* name, const char* text) {
    if (!option) {
        print_duration_line(seconds_since_timer_start(), "\n");
        return;
    }
    const std::optional<TimerAction> action = match_option_row(option, kTimerActions);
    if (!action) {
        report_formatted("!unknown option `%s'", option);
        return;
    }
    switch (*action) {
        case TimerAction::start:
            if (name)
                start_named_timer(name);
            else
                timer_start_seconds = program_clock_now();
            break;
        case TimerAction::list:
            // The map is sorted by name, so the list comes out in name order, not in order of
            // creation.
            for (auto& [timer_name, watch] : named_timers)
                print_output_string(timer_name + ": " + format_duration(stopwatch_elapsed_seconds(watch)) +
                                    "\n");
            break;
        // Drops the named timers only; the main timer's start and stop marks stay.
        case TimerAction::reset: clear_named_timers(); break;
        case TimerAction::stop: timer_stop_seconds = program_clock_now(); break;
        // Measures between the two marks, so the answer stays the same however late it is asked:
        // start at 10 and stop at 25 print 15 seconds. "check" measures up to now instead.
        case TimerAction::print: print_duration_line(timer_stop_seconds - timer_start_seconds, "\n"); break;
        case TimerAction::check:
            if (!name)
                print_duration_line(seconds_since_timer_start(), "\n");
            else
                print_named_timer(name, text ? text[0] : 'a');  // an empty LETTER is no option
            break;
        case TimerAction::write: break;  // accepted; nothing to write
        case TimerAction::saved:
        case TimerAction::loaded: {
            const bool saved = *action == TimerAction::saved;
            const double when = saved ? last_save_seconds : last_load_seconds;
            if (when < 0)
                print_output_text(saved ? "nothing has been saved\n" : "nothing has been loaded\n");
            else
                print_duration_line(program_clock_now() - when,
                                    saved ? " since something saved\n" : " since something loaded\n");
            break;
        }
        case TimerAction::run: print_duration_line(program_clock_now(), " Plexorum run time\n"); break;
        case TimerAction::die: {
            // NAME is the time limit in seconds here. A missing or unreadable one counts as 0,
            // which leaves no time once the main timer has advanced.
            const double limit = name ? std::strtod(name, nullptr) : 0;
            // With a limit of 600 and 420 seconds gone, 180 remain and the session goes on.
            const double remaining = limit - (program_clock_now() - timer_start_seconds);
            if (remaining >= 0) {
                print_printf("i still got %f seconds left!  HA!\n", remaining);
            } else {
                // Asked only once the time is up, so the remaining time can still be queried in
                // secure mode. A refusal returns before the farewell and the commands below.
                if (secure_mode_refuses_ending_the_session("ending the session")) return;
                print_output_text("ooops! gotta go...");
                execute_command_string("echo -f");
                execute_command_string("nap 2");
                execute_command_string("exit f");
            }
            break;
        }
    }
}

COMMAND_HANDLER(timer_command) {
    // the words are copied: a command run by the worker overwrites the shared buffers
    const std::string option = args.word(1), name = args.word(2), text = args.word(3);
    const int n = args.count();
    // The count decides between null and a text, so the worker can tell a missing word from an
    // empty one: a bare "timer" prints the time since the start, while an empty option is looked
    // up in the table.
    timer_command_worker(n >= 1 ? option.c_str() : nullptr, n >= 2 ? name.c_str() : nullptr,
                         n >= 3 ? text.c_str() : nullptr);
}
