// `profile [draw [N]]`: times N frames (10 by default) on the program clock; with
// another word, or none, only the overhead of reading the clock is timed.
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/stopwatch.h"
#include "core/window_requests.h"
#include "render/frame.h"

static COMMAND_HANDLER(profile_command) {
    const double start = program_clock_seconds();
    const int trials = nargs >= 2 ? ints[1] : 10;
    if (nargs >= 1 && is_abbreviation_of(words[1], "draw")) {
        make_window_current(kViewWindow);
        for (int i = 0; i < trials; i++) view_window_display();
    }
    const double elapsed = program_clock_seconds() - start;
    print_printf("Time is %g seconds for %d trials: %g seconds per trial.\n", elapsed, trials,
                 trials > 0 ? elapsed / trials : 0.0);
}

void register_profile_commands() { register_command("profile", profile_command); }
