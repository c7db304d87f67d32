// Relaxation runs and the commands that start, inspect and trace them: go, ago,
// rmsgo, safe, snaff, bswap, fmax (and rmass, physics/bead_masses.cpp).
#include "physics/relaxation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/commands.h"
#include "core/exhibit.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/strings.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"
#include "physics/bead_removal.h"
#include "physics/collision_index.h"
#include "physics/relaxation_display.h"
#include "physics/relaxation_state.h"

using namespace physics;

namespace physics {
// Counts down to 0 during an idle run and is left at -1 by the call that finishes it.
int relax_steps_left = 0;
int relax_bead_limit = 3000;
// At 0 the wait in frame_limited_idle ends at its first clock reading, so steps are not held back.
double fps_limit_interval = 0.0;
double rmsgo_timeout = 4.0;
}  // namespace physics

// Clock mark that rate-limits the bead-limit warning. It starts early enough for the
// first refusal to be explained even in the first seconds of the program.
constexpr double kBeadLimitQuietSeconds = 5.3232;
static double bead_limit_warning_mark = -kBeadLimitQuietSeconds;
// Clock reading at which the last frame-limited step was let through.
static double fps_limit_last_time = 0.0;
static unsigned char rmsgo_verbose = 1;
// Set only by `rmsgo init`, so the timeout is one budget shared by the rmsgo runs that follow, not
// a fresh allowance for each.
static double rmsgo_start_time = 0.0;

// An endless run is an ordinary countdown from a very large number that still fits a 32-bit int,
// so the idle functions need no special case.
constexpr int kForever = 2000000000;

// Draws the frame at once, when the step count says this step is shown.
static void display_if_shown_step() {
    // With dstep 5, iterations 5, 10 and 15 are drawn. A dstep of 0 or less draws each step, and
    // testing it first keeps the remainder from dividing by zero.
    if (core::graphics_on && (prm::dstep <= 0 || prm::iteration % prm::dstep == 0)) draw_view_now();
}

// The idle loop gets no turn during a blocking run, so a panel that it would redraw is brought up
// to date beforehand.
static void draw_panel_before_blocking_run() {
    if (core::graphics_on && !core::exhibit_mode && core::control_panel_enabled &&
        idle_draws_control_panel_now())
        draw_control_panel_now();
}

// ---------------------------------------------------------------------------
// Runs

void run_relaxation_now(int n) {
    if (core::graph_mode) {
        report_message("not implemented yet");
        return;
    }
    // relaxation_step does nothing while this flag is 0, so it must be set before the loop.
    relaxation_running = 1;
    draw_panel_before_blocking_run();
    // Once the step has stopped the run (ittarget, a hang-up signal) the remaining calls
    // would do nothing but redraw the same frame: the loop ends there.
    for (int k = 0, steps = std::max(n, 1); k < steps && relaxation_running; k++) {
        relaxation_step();
        display_if_shown_step();
    }
    relaxation_running = 0;
}

// Without graphics a run happens at once; in graph mode there is none. True when the
// caller has nothing more to do.
static bool relaxation_handled_without_idle(int n) {
    // This test comes before the one for graph mode because run_relaxation_now makes that check
    // itself. A count below 1 still gives one step on this path, whereas run_relaxation_steps with
    // graphics takes it as a request to stop.
    if (!core::graphics_on) {
        run_relaxation_now(n);
        return true;
    }
    if (core::graph_mode) {
        report_message("Not implemented yet.");
        return true;
    }
    return false;
}

void run_relaxation_steps(int n) {
    if (relaxation_handled_without_idle(n)) return;
    // Flag, count and interaction mode are reset together, so that no idle function stays
    // installed for a run that has ended.
    if (n < 1) {
        relaxation_running = 0;
        relax_steps_left = 0;
        set_relaxation_run_mode(RelaxRunMode::kNone);
        return;
    }
    relaxation_running = 1;
    if (check_relaxation_bead_limit()) return;
    if (relaxation_running) {
        relax_steps_left = n;
        // Taken before the idle mode is installed, so it holds the beads as they were before this
        // run's first step.
        take_undo_snapshot();
        set_relaxation_run_mode(RelaxRunMode::kIdleSteps);
    } else {
        relax_steps_left = 0;
        set_relaxation_run_mode(RelaxRunMode::kNone);
    }
}

// Only sets up the state; the steps come from frame_limited_idle. It neither checks the bead limit
// nor takes an undo snapshot: go_worker does both before calling it.
void start_frame_limited_relaxation(int n) {
    if (relaxation_handled_without_idle(n)) return;
    relaxation_running = 1;
    relax_steps_left = std::max(n, 1);
    set_relaxation_run_mode(RelaxRunMode::kFrameLimited);
}

// Shared end of both idle modes and of a refused start. The panel redisplay is requested last,
// after the flag it may show has been cleared. With redraw_last, a closing frame is drawn only
// when dstep is 22 or more.
static void finish_idle_relaxation(bool redraw_last) {
    set_relaxation_run_mode(RelaxRunMode::kNone);
    relaxation_running = 0;
    if (redraw_last && core::graphics_on && prm::dstep >= 22) draw_view_now();
    request_window_redisplay(kPanelWindow);
}

void relax_mode_idle() {
    // The count is tested before it is lowered: from 2, the first two calls step and the third
    // sees 0 and finishes. Clearing relaxation_running finishes the run at the next call even with
    // steps left.
    if (relax_steps_left-- > 0 && relaxation_running) {
        relaxation_step();
        return;
    }
    finish_idle_relaxation(true);  // the last steps may not have been shown
}

void frame_limited_idle() {
    if (relax_steps_left-- > 0 && relaxation_running) {
        // Waits by reading the clock in a loop, which holds the calling thread. The mark is taken
        // before the step, so the step's own time counts: with an interval of 0.04 s, a step of
        // 0.01 s leaves at most 0.03 s to wait. Lost time is not made up, because the mark becomes
        // the present time.
        double now = program_clock_now();
        while (now < fps_limit_last_time + fps_limit_interval) now = program_clock_now();
        fps_limit_last_time = now;
        relaxation_step();
        return;
    }
    finish_idle_relaxation(false);
}

bool check_relaxation_bead_limit() {
    // The limit itself is allowed: with a limit of 3000, 3000 beads may relax and 3001 may not.
    if (!core::graphics_on || model::bead_count <= relax_bead_limit) return false;
    const double now = program_clock_now();
    // During the quiet time the start is still refused, but without a message and without touching
    // the run state. The mark is set one interval ahead of the clock, so a warning at 20 s stores
    // 25.3232 and the next can appear from 30.6464 s.
    if (now < bead_limit_warning_mark + kBeadLimitQuietSeconds) return true;
    print_printf("\n *** Number of beads (%d) exceeds the limit allowed for relaxation (%d)",
                 model::bead_count, relax_bead_limit);
    print_printf("\n     To increase the limit, enter the command `go beadlimit %d'\n",
                 model::bead_count + 1);
    // Leaves the same state as an idle run that has counted down to its end.
    relax_steps_left = -1;
    finish_idle_relaxation(true);
    bead_limit_warning_mark = now + kBeadLimitQuietSeconds;
    return true;
}

// The flag already holds the user's choice, so this only carries it out. Here n is not raised to
// 1: a count of 0 installs the idle mode, which finishes at its first call.
void relax_button_action(int n) {
    if (check_relaxation_bead_limit()) return;
    if (relaxation_running) {
        relax_steps_left = n;
        take_undo_snapshot();
        set_relaxation_run_mode(RelaxRunMode::kIdleSteps);
    } else {
        relax_steps_left = 0;
        set_relaxation_run_mode(RelaxRunMode::kNone);
    }
}

void panel_delete_button_action() {
    // Counts presses for the life of the program: the first five print the explanation, while the
    // deletion runs on every press.
    static int uses = 0;
    if (++uses <= 5) {
        print_output_text("\n\n**** This button is equivalent to `delete downto 0'.\n");
        print_output_text(
            "     Minimum number of beads in any component is controlled by the `dbmin' slider (below the "
            "button).\n");
    } else {
        print_output_text("\n\n");
    }
    // Passing through the interpreter keeps the button on the same path as the typed command.
    execute_command_string("del downto 0");
    if (prm::stusplit == 0)
        print_output_text(
            "**** If knot seems stuck, try changing `stusplit' to a non-zero value (slider to the "
            "right).\n\n");
}

// `go until` N S: at most max(N, 1) steps or S seconds.
static void relax_until(int n, double seconds) {
    if (core::graph_mode) {
        report_message("Not implemented yet.");
        return;
    }
    relaxation_running = 1;
    n = std::max(n, 1);
    if (prm::verbose)
        print_printf("Relaxing for %d iterations or %.1f seconds, whichever is less\n", n, seconds);
    if (core::graphics_on && !core::exhibit_mode) draw_control_panel_now();
    // Started after the panel is drawn, so that drawing does not use up the time limit; frames
    // drawn inside the loop do.
    const double start = program_clock_now();
    for (int k = 0; k < n && relaxation_running; k++) {
        relaxation_step();
        display_if_shown_step();
        // Tested after the step, so even a limit of 0 seconds lets one step through, and the last
        // step may overrun the limit.
        if (program_clock_now() - start > seconds) break;
    }
    relaxation_running = 0;
}

// ---------------------------------------------------------------------------
// Measures of the relaxed link

bool is_position_safe() {
    // The index object is kept between calls but must be rebuilt in each one, since the beads may
    // have moved.
    static CollisionIndex index;
    index.build();
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int first = k.first_bead, last = k.last_bead;
        if (last < first) continue;
        auto clear = [&](int b, int n1, int n2) {
            // The bead's present position is passed as its proposed move, so the answer tells
            // whether it may stay where it is. A neighbour of -1 means there is no segment on that
            // side.
            return index.move_is_clear(model::bead_positions[b], b, n1, n2, c);
        };
        if (k.closed) {
            for (int i = first; i <= last; i++)
                if (!clear(i, model::bead_next[i], model::bead_prev[i])) return false;
            continue;
        }
        // The ends of an open component have one segment each and are tested apart from the rest.
        // For beads 10 to 14 this tests 10, then 14, then 11 to 13; a single bead is tested once.
        if (!clear(first, model::bead_next[first], -1)) return false;
        if (last == first) continue;
        if (!clear(last, model::bead_prev[last], -1)) return false;
        for (int i = model::bead_next[first]; i < last; i++)
            if (!clear(i, model::bead_next[i], model::bead_prev[i])) return false;
    }
    return true;
}

// Spheres that just touch count as separated: centres 10 apart with radii 4 and 5 pass, with radii
// 6 and 5 they fail. A false result does not prove that components are linked, only that their
// spheres overlap.
bool components_separated() {
    if (model::component_count < 2) return true;
    std::vector<Point> centre(model::component_count);
    std::vector<double> radius(model::component_count, 0.0);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.last_bead < k.first_bead) continue;
        for (int b = k.first_bead; b <= k.last_bead; b++)
            point_add(centre[c], centre[c], model::bead_positions[b]);
        point_scale(centre[c], centre[c], 1.0 / component_bead_count(c));
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            const double d = point_distance(centre[c], model::bead_positions[b]);
            if (d > radius[c]) radius[c] = d;
        }
    }
    for (int c1 = 0; c1 < model::component_count; c1++)
        for (int c2 = c1 + 1; c2 < model::component_count; c2++)
            if (point_distance(centre[c1], centre[c2]) < radius[c1] + radius[c2]) return false;
    return true;
}

// This is the root of a sum, not of a mean, so it grows with the number of beads: 100 beads that
// each moved 0.1 give 1.0. The reference is whatever bead_scratch_vectors holds, so a `bswap`
// involving s changes it.
double compute_displacement_from_saved() {
    double sum = 0.0;
    for (int b = 0; b < model::bead_count; b++)
        sum += point_distance_squared(model::bead_positions[b], model::bead_scratch_vectors[b]);
    return std::sqrt(sum);
}

// ---------------------------------------------------------------------------
// Commands

// go and ago: the same words; ago runs plain step counts as a blocking loop.
namespace {
enum class GoWord { until, forever, bead_limit, frame_limit };
// the first three in any letter case
constexpr OptionRow<GoWord> kGoWords[] = {
    {"until", GoWord::until, OptionMatch::ignore_case},
    {"infinity", GoWord::forever, OptionMatch::ignore_case},
    {"forever", GoWord::forever, OptionMatch::ignore_case},
    {"beadlimit", GoWord::bead_limit},
    {"setlimit", GoWord::frame_limit},
};
constexpr OptionRow<bool> kLimitWord[] = {{"limit", true}};
}  // namespace

// Settles the step count, then applies the secure-mode cap, the bead limit and the undo snapshot,
// in that order, before starting a run. The words until, beadlimit and setlimit do their work and
// return before those steps.
static void go_worker(bool blocking, const CommandArgs& line) {
    const int nargs = line.count();
    int n = line.integer(1);
    if (nargs == 0) {
        // Without a count, `go` with graphics runs until stopped; otherwise the count is 0, which
        // run_relaxation_now raises to one step.
        n = (!blocking && core::graphics_on) ? kForever : 0;
    } else {
        // A first argument that is none of these words gives an empty option, which equals no
        // GoWord, so the integer read above stays the count.
        const std::optional<GoWord> word = line.option(1, kGoWords);
        if (word == GoWord::until) {
            relax_until(secure_mode_capped_count(line.integer(2), kSecureRelaxationSteps, "relaxation steps"),
                        line.real(3));
            return;
        }
        if (word == GoWord::forever) {
            n = kForever;
        } else if (word == GoWord::bead_limit) {
            if (nargs >= 2) relax_bead_limit = line.integer(2);
            if (prm::verbose >= 2) print_printf("relaxation bead limit set to %d\n", relax_bead_limit);
            return;
        } else if (word == GoWord::frame_limit) {
            // `go setlimit 25` stores 0.04 seconds. frame_limited_idle reads the interval at each
            // call, so this also changes the pace of a run in progress.
            if (line.real(2) > 0) fps_limit_interval = 1.0 / line.real(2);
            return;
        }
    }
    // a run that blocks the program is bounded in secure mode; one in the background
    // the user can stop
    if (blocking || !core::graphics_on)
        n = secure_mode_capped_count(n, kSecureRelaxationSteps, "relaxation steps");
    if (check_relaxation_bead_limit()) return;
    take_undo_snapshot();
    // `go 100` ends here. `go 100 limit 30` goes on to the frame-limited start with an interval of
    // 1/30 second, and a rate of 0 or less starts nothing.
    if (nargs <= 2) {
        if (blocking)
            run_relaxation_now(n);
        else
            run_relaxation_steps(n);
        return;
    }
    if (!line.option(2, kLimitWord)) return;
    // Far enough in the past that, at ordinary rates, the first step does not wait.
    fps_limit_last_time = -1022;
    const double fps = line.real(3);
    if (fps > 0) {
        fps_limit_interval = 1.0 / fps;
        if (prm::Debug) print_printf("trying to limit fps to %f seconds between frames\n", 1.0 / fps);
        start_frame_limited_relaxation(n);
    }
}

static COMMAND_HANDLER(go_command) { go_worker(false, args); }
static COMMAND_HANDLER(ago_command) { go_worker(true, args); }

// Prints the words before it, then the count of steps ("12 steps") and a newline.
static void print_step_count(const char* before, int steps) {
    print_printf("%s%s\n", before, format_count_noun(steps, "step").c_str());
}

// `rmsgo init` saves the positions and starts the clock; `rmsgo D` then steps until the
// displacement from those positions reaches D. A target of 0 or less is met at once and reports 0
// steps.
static COMMAND_HANDLER(rmsgo_command) {
    const char* w = words[1];
    if (std::strcmp(w, "timeout") == 0) {
        if (nargs == 2) rmsgo_timeout = doubles[1];
        print_printf("rmsgo timeout set to %.2f seconds\n", rmsgo_timeout);
        return;
    }
    if (std::strcmp(w, "verbose") == 0) {
        rmsgo_verbose = 1;
        return;
    }
    if (model::bead_count <= 2) {
        report_message("!too few beads!");
        return;
    }
    if (std::strcmp(w, "init") == 0) {
        rmsgo_start_time = program_clock_now();
        std::copy(model::bead_positions, model::bead_positions + model::bead_count,
                  model::bead_scratch_vectors);
        return;
    }
    const double target = doubles[0];
    // User interrupts are polled about every 5 seconds. With the timeout at 4 seconds the timeout
    // comes first, so polling matters only once the timeout has been raised.
    double poll_mark = program_clock_now() + 5.0;
    relaxation_running = 1;
    int steps = 0;
    while (compute_displacement_from_saved() < target) {
        relaxation_step();
        if (core::graphics_on && (prm::dstep < 1 || prm::iteration % prm::dstep == 0)) draw_view_now();
        steps++;
        const double now = program_clock_now();
        // Measured from the last `rmsgo init`, and after the step, so a run begun with the budget
        // already spent still makes one pass.
        if (now - rmsgo_start_time > rmsgo_timeout) {
            if (rmsgo_verbose == 1) print_step_count("timed out after ", steps);
            relaxation_running = 0;
            return;
        }
        if (core::graphics_on && now > poll_mark) {
            poll_mark += 5.0;
            if (user_interrupt_requested(0)) {
                report_message("!rmsgo operation interrupted by user");
                break;
            }
        }
    }
    relaxation_running = 0;
    if (rmsgo_verbose == 1) print_step_count("", steps);
}

static COMMAND_HANDLER(safe_command) {
    const bool safe = is_position_safe();
    if (nargs == 1 && std::strcmp(words[1], "-s") == 0) {
        print_output_text(safe ? "true\n" : "false\n");
        return;
    }
    print_output_text(safe ? "Current position is safe.\n" : "Current position is not safe.\n");
}

static COMMAND_HANDLER(fmax_command) {
    // Starting below 0 lets a bead with no force at all be chosen. Equal forces keep the lowest
    // bead number, and with no beads the starting values are printed.
    double largest = -1.0;
    int bead = -102;
    for (int b = 0; b < model::bead_count; b++) {
        const double f = point_length(model::bead_forces[b]);
        if (f > largest) largest = f, bead = b;
    }
    std::string line;
    char buffer[120];
    std::snprintf(buffer, sizeof buffer, "Maximum force of %f on bead %d", largest, bead);
    line = buffer;
    constexpr OptionRow<bool> kSetWord[] = {{"set", true}};
    if (nargs >= 1 && args.option(1, kSetWord)) {
        prm::fmax = largest;
        line += " (`fmax' set)";
    }
    line += ".\n";
    print_output_text(line.c_str());
}

// bswap W1 W2: exchanges two of the per-bead vector arrays, named by the first
// letters l (positions), v (velocities), a (forces), s (the spare array).
static COMMAND_HANDLER(bswap_command) {
    char a = nargs >= 1 ? words[1][0] : '\0', b = nargs >= 2 ? words[2][0] : '\0';
    // Sorting the letters makes the order of the arguments irrelevant: `bswap v l` becomes l, v.
    // Six pairs then cover all the choices, and a missing or repeated letter matches none of them.
    if (a > b) std::swap(a, b);
    Point** arrays[2] = {nullptr, nullptr};
    bool moves_beads = true;
    auto pick = [&](Point** x, Point** y, bool positions) {
        arrays[0] = x, arrays[1] = y, moves_beads = positions;
    };
    if (a == 'l' && b == 'v')
        pick(&model::bead_positions, &model::bead_velocities, true);
    else if (a == 'a' && b == 'l')
        pick(&model::bead_forces, &model::bead_positions, true);
    else if (a == 'l' && b == 's')
        pick(&model::bead_positions, &model::bead_scratch_vectors, true);
    else if (a == 'a' && b == 'v')
        pick(&model::bead_forces, &model::bead_velocities, false);
    else if (a == 'a' && b == 's')
        pick(&model::bead_forces, &model::bead_scratch_vectors, false);
    else if (a == 's' && b == 'v')
        pick(&model::bead_scratch_vectors, &model::bead_velocities, false);
    if (!arrays[0]) {
        report_message("!Unknown or bad arguments.");
        return;
    }
    // Exchanges the array pointers, not their contents, so the cost does not depend on the bead
    // count. A copy of either pointer taken earlier now refers to the other array.
    std::swap(*arrays[0], *arrays[1]);
    if (moves_beads) prm::locdirty = 1;
    prm::dirty = 1;
}

// snaff FILE [ROWS [STEPS]]: a PPM picture of a run, one row of pixels per ROWS
// (40) after STEPS (2) steps each, one pixel per bead coloured by its x, y, z.
static COMMAND_HANDLER(snaff_command) {
    if (secure_mode_refuses("writing a trace image")) return;
    // The extra bytes leave room for the suffix after a word that fills its slot.
    char name[kWordSlotSize + 8];
    std::snprintf(name, sizeof name, "%s", words[1]);
    append_suffix_unless_present(".ppm", name);
    FILE* file = nullptr;
    if (!open_whole_file(name, "wb", &file)) return;
    const int rows = nargs < 2 ? 40 : std::max(ints[1], 0);
    const int steps = nargs < 3 ? 2 : ints[2];
    // Fixed here because the header states it once and each row must match it.
    const int width = model::bead_count;
    print_printf("Writing a PPM trace image file of size %dx%d pixels, %d relaxation steps per row.\n", width,
                 rows, steps);
    std::fprintf(file, "P6\n%d %d\n255\n", width, rows);
    // The mapping reduces to coordinate * s * 0.05 + 0.5. With vscale 0.35, s is 1 and -10 to 10
    // spans the byte range: 0 gives 127, 5 gives 190, and 10 or more gives 254.
    const double s = prm::vscale / 0.35, offset = 10.0 / s, k = s * 0.05;
    auto byte = [&](double coordinate) {
        double v = (coordinate + offset) * k;
        if (!(v > 0)) v = 0;  // also a scale of 0
        if (v > 1) v = 1;
        return (unsigned char)(int)(254.0 * v);
    };
    std::vector<unsigned char> row;
    for (int r = 0; r < rows; r++) {
        // the link may grow (stuck splitting); the row keeps the header's width
        row.assign(3 * (size_t)width, 0);
        // If beads have been removed, the pixels past the last bead stay black.
        for (int b = 0; b < width && b < model::bead_count; b++) {
            row[3 * b] = byte(model::bead_positions[b].x);
            row[3 * b + 1] = byte(model::bead_positions[b].y);
            row[3 * b + 2] = byte(model::bead_positions[b].z);
        }
        std::fwrite(row.data(), 1, row.size(), file);
        // The row is written before the run, so the first row shows the starting position and the
        // steps after the last row are not pictured. A STEPS of 0 still makes one step per row.
        run_relaxation_now(steps);
        if (r % 20 == 19) print_percentage(r + 1, rows);
    }
    // A failed close returns here, so the success message is not printed.
    if (!close_file_checked(file)) return;
    print_printf("\nImage data written to file `%s'.\n", name);
}

DECLARE_COMMAND_HANDLER(rmass_command);

void register_relaxation_commands() {
    // The model layer reaches the physics code through these two pointers. The lambda reads the
    // counter when it is called, so it gives the current count, not the one at registration.
    model::bead_removal_clearance = bead_removal_is_clear;
    model::refused_bead_moves = [] { return rejected_move_count; };
    register_command("go", go_command);
    register_command("ago", ago_command);
    register_command("rmsgo", rmsgo_command);
    register_command("safe", safe_command);
    register_command("snaff", snaff_command);
    register_command("bswap", bswap_command);
    register_command("fmax", fmax_command);
    register_command("rmass,mass,r-mass", rmass_command);
}
