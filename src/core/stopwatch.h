// Stopwatches on the steady clock, the program clock, time specifications and the
// named timers of the `timer` command.
#pragma once
#include <cstdint>
#include <string>

#include "core/commands.h"

// Nanosecond readings of the steady (monotonic) clock.
int64_t steady_clock_nanoseconds();

struct Stopwatch {
    int64_t start = steady_clock_nanoseconds();  // when started or last restarted
    int64_t last_elapsed = 0;                    // nanoseconds from start to the last query
};

namespace core {
// Started when the program is loaded and again first thing at start-up; every elapsed
// time of the program is read from it.
extern Stopwatch program_clock;
}  // namespace core

void stopwatch_init(Stopwatch& w);
void stopwatch_restart(Stopwatch& w);
// Seconds since start; the nanoseconds go to *nanoseconds when asked for (and to last_elapsed).
double stopwatch_elapsed_seconds(Stopwatch& w, int64_t* nanoseconds = nullptr);
double stopwatch_elapsed_milliseconds(Stopwatch& w);

// Seconds (and optionally nanoseconds) of the program clock.
double program_clock_now(int64_t* nanoseconds = nullptr);
double program_clock_seconds();
// Program-clock seconds since the last plain `timer start`.
double seconds_since_timer_start();
// Milliseconds of the program clock plus 0.5, truncated; the unrounded sum to *milliseconds.
int program_run_milliseconds_rounded(double* milliseconds = nullptr);

namespace core {
// Program-clock seconds of the last `timer start` and `timer stop`.
extern double timer_start_seconds;
extern double timer_stop_seconds;
// Program-clock seconds of the last knot save and load; negative until one happened.
extern double last_save_seconds;
extern double last_load_seconds;
}  // namespace core
void set_last_save_seconds(double seconds);
void set_last_load_seconds(double seconds);

// Seconds of one time specification: "90", "90s", "1.5m", "2h", "1d", a clock time
// ("14:30", "2:30pm+10") meaning its next occurrence; texts beginning with a letter or
// with "-i", and the empty text, are 0. Reports and returns false when rejected.
bool parse_time_specification(const char* text, double* seconds);
// A clock time ("H[:M[:S]][am|pm][+N|-N]") as seconds since midnight plus the offset.
bool parse_clock_time(const std::string& text, double* seconds);
// Seconds from the clock time now_text to the next occurrence of spec_text (0 .. 86400).
bool seconds_until_clock_time(const std::string& now_text, const std::string& spec_text, double* seconds);

// Named timers, kept in name order.
void start_named_timer(const std::string& name);
void print_named_timer(const std::string& name, char letter);
void clear_named_timers();
// `timer` [OPTION [NAME [LETTER]]]: a null word is one the line does not have.
void timer_command_worker(const char* option, const char* name, const char* text);
DECLARE_COMMAND_HANDLER(timer_command);
