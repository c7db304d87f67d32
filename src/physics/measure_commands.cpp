/*
 * Answers the measuring commands by reading the bead store, leaving the heavier computation to the
 * geometry and energy helpers, and printing a line that may also be recorded as data. Some helpers
 * leave the place of their result in globals, such as the two thickness edges, so these must be
 * printed before another search runs. Not every command leaves the state alone: `sunny` rewrites
 * heights, `rog` with a word centres the link, and `thickness setcyl` changes the cylinder radius.
 */
#include "physics/measure_commands.h"

#include <cmath>
#include <cstring>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/reset.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "model/snapshots.h"
#include "physics/data.h"
#include "physics/energy.h"
#include "physics/geometry.h"
#include "physics/link_extent.h"
#include "physics/principal_axes.h"

using namespace physics;

namespace {

LoadedFileNameSource loaded_file_name_source = nullptr;

// kind is a set of bits, so the test passes for a word marked as either sort of number.
bool is_number(signed char kind) { return (kind & (kKindInteger | kKindReal)) != 0; }

// Component numbers given to a command: false after the report for one out of range.
bool component_in_range(int c) {
    if (c >= 0 && c < model::component_count) return true;
    report_formatted_int("!bad value (%d) for component number", c);
    return false;
}

void reset_angle_options() {
    angle_turning_mode = false;
    angle_short_form = false;
}

// `angle` [turning | short ...] | [COMPONENT]
COMMAND_HANDLER(angle_command) {
    add_reset_hook(reset_angle_options, "angle", kResetHookAngle);
    bool options_given = false, bad_word = false;
    int component = -1;
    // words counts from 1 with the command at 0, while kinds and ints count from 0, so word k has
    // its number in ints[k - 1].
    for (int k = 1; k <= nargs; k++) {
        if (kinds[k - 1] & kKindInteger) {
            component = ints[k - 1];
            continue;
        }
        switch (match_option(words[k], {"turning", "short"})) {
            case 0:
                // The word flips the switch, so giving `turning` twice brings back the internal
                // angle.
                angle_turning_mode = !angle_turning_mode;
                print_output_text(angle_turning_mode ? "computing turning angle\n"
                                                     : "computing internal angle\n");
                options_given = true;
                break;
            case 1:
                angle_short_form = !angle_short_form;
                print_output_text(angle_short_form ? "using short form\n" : "using long form\n");
                options_given = true;
                break;
            default: report_formatted("!unknown option `%s'", words[k]); bad_word = true;
        }
    }
    // A line with an option only sets the mode; nothing is measured, even when a component number
    // stands beside it.
    if (options_given || bad_word) return;
    // Whatever words remain here were integers, so nargs > 0 means a number was given: `angle -1`
    // gets the range report and does not fall through to the list of all components.
    if (component >= 0 || nargs > 0) {
        if (component_in_range(component)) component_angle_stats(component);
        return;
    }
    for (int c = 0; c < model::component_count; c++) component_angle_stats(c);
}

// `rog` [anything]: radius of gyration of each component; with a word also the root
// mean square distance of the beads from the origin after centring on the mass.
COMMAND_HANDLER(rog_command) {
    double sum = 0;
    for (int c = 0; c < model::component_count; c++) {
        const double r = component_radius_of_gyration(c);
        print_printf("%f ", r);
        sum += r;
    }
    if (data_recording_on) record_data_value('g', sum);
    if (nargs >= 1) {
        // The squares are taken about the origin, so they are distances from the centre of mass
        // only once the link has been moved there.
        execute_command_string("centre mass");
        double squares = 0;
        for (int b = 0; b < model::bead_count; b++) squares += point_length_squared(model::bead_positions[b]);
        print_printf("  rocco: %f", model::bead_count > 0 ? std::sqrt(squares / model::bead_count) : 0.0);
    }
    print_output_text("\n");
}

// `sunny` [STEP]: bead i (in store order) gets the height z = i * STEP.
COMMAND_HANDLER(sunny_command) {
    if (nargs >= 1 && !is_number(kinds[0])) {
        report_formatted("!bad value `%s' for the step", words[1]);
        return;
    }
    const double step = nargs >= 1 ? doubles[0] : 0.2;
    // Tested before the snapshot, so an empty link leaves no undo step behind.
    if (model::bead_count <= 0) return;
    // Must come before the loop, which overwrites the heights; with STEP 0.5 bead 4 goes to z = 2.
    take_undo_snapshot();
    for (int b = 0; b < model::bead_count; b++) model::bead_positions[b].z = b * step;
    reset_after_edit();
}

// `length,leng` [COMPONENT]
COMMAND_HANDLER(length_command) {
    print_printf("Length in short direction = %f\n", 2 * M_PI * prm::cyl_rad);
    double ratio, average, total;
    if (nargs >= 1) {
        if (!is_number(kinds[0])) {
            report_formatted("!bad value `%s' for component number", words[1]);
            return;
        }
        if (component_in_range(ints[0])) component_edge_length_stats(true, ints[0], ratio, average, total);
        return;
    }
    for (int c = 0; c < model::component_count; c++)
        component_edge_length_stats(true, c, ratio, average, total);
}

// The edge numbers come from globals set by the search that gave t, so call this right after that
// search.
void print_thickness_line(double t) {
    print_printf("thickness = %f (from %d to %d)\n", t, thickness_edge_first, thickness_edge_second);
    if (data_recording_on) record_data_value('t', t);
}

// `thickness,thick` [alt | setcyl | full]
COMMAND_HANDLER(thickness_command) {
    const char* option = nargs >= 1 ? words[1] : "";
    if (std::strcmp(option, "alt") == 0) {
        const double t = compute_min_edge_distance();
        print_output_text("alt ");
        print_thickness_line(t);
    } else if (std::strcmp(option, "setcyl") == 0) {
        // The thickness is taken as a diameter, so 0.8 sets a radius of 0.4. Nothing is printed.
        prm::cyl_rad = compute_absolute_thickness() / 2;
    } else if (std::strcmp(option, "full") == 0) {
        const double t = compute_absolute_thickness();
        const Point &a = thickness_near_first, &b = thickness_near_second;
        print_printf("%f %d %d %f %f %f %f %f %f\n", t, thickness_edge_first, thickness_edge_second, a.x, a.y,
                     a.z, b.x, b.y, b.z);
    } else {
        print_thickness_line(compute_absolute_thickness());
    }
}

// `othickness`: the one-way pair test over every ordered pair of non-adjacent beads of
// a single closed component.
COMMAND_HANDLER(othickness_command) {
    if (model::component_count != 1) {
        report_message("!Only implemented for one component knots.");
        return;
    }
    if (!model::component_table[0].closed) {
        report_message("!Not implemented for open knots.");
        return;
    }
    // The pair test keeps its best distance and edges in globals, so an earlier search must be
    // cleared out first.
    clear_thickness_search();
    // Both (i, j) and (j, i) are tried since the test is one-way. A bead's own neighbours are left
    // out: they join it by an edge, so their closeness says nothing about the strands.
    for (int i = 0; i < model::bead_count; i++)
        for (int j = 0; j < model::bead_count; j++)
            if (i != j && j != model::bead_next[i] && i != model::bead_next[j]) thickness_pair_test(i, j);
    double ratio, average, length;
    component_edge_length_stats(false, 0, ratio, average, length);
    const double t = thickness_best_distance;
    print_printf("Thickness = %f from %d to %d, length = %f, ratio = %f\n", t, thickness_edge_first,
                 thickness_edge_second, length, length / t);
}

// `ted`: the sum of the distances of all pairs of non-adjacent edges.
COMMAND_HANDLER(ted_command) {
    double sum = 0;
    for_each_edge_pair([&](int j, int, int k, int) {
        sum += segment_segment_distance(model::bead_positions[j], model::bead_positions[model::bead_next[j]],
                                        model::bead_positions[k], model::bead_positions[model::bead_next[k]]);
    });
    print_printf("%f\n", sum);
    if (data_recording_on) record_data_value('=', sum);
}

// How evenly a knot's beads are spaced, measured against how close its strands come:
// the ratio of the allowed to the actual deviation of the edge lengths (-1 for a link
// that is not one closed component).
double equilateral_measure() {
    if (model::component_count != 1 || !model::component_table[0].closed) {
        report_message("!must be a proper knot");
        return -1;
    }
    double ratio_unused, average, total;
    component_edge_length_stats(false, 0, ratio_unused, average, total);
    const double closest = find_closest_nonadjacent_segments();
    // Example: 100 beads, mean edge 0.5 and closest distance 1 give r = 2 and a bound of min(0.02,
    // 1) = 0.02. If the worst edge is 1% off the mean, the ratio is 2 and the line says OK. The
    // square takes over once r falls below 4 / bead_count.
    const double r = closest / average;
    const double bound = std::min(r / model::bead_count, r * r / 4);
    double deviation = 0;
    for (int b = 0; b < model::bead_count; b++) {
        const double l = point_distance(model::bead_positions[b], model::bead_positions[model::bead_next[b]]);
        deviation = std::max(deviation, std::fabs(l / average - 1));
    }
    const double ratio = bound / deviation;
    const double log_ratio = std::log10(ratio);
    print_printf("%g %g  ratio is %f log(ratio) is %.2f ", deviation, bound, ratio, log_ratio);
    print_output_text(ratio > 1.1 ? "OK " : "bad ");
    if (loaded_file_name_source) print_output_string(loaded_file_name_source());
    print_output_text("\n");
    if (data_recording_on) record_data_value('q', log_ratio);
    return ratio;
}

COMMAND_HANDLER(eqmeasure_command) { equilateral_measure(); }

// `cofm` [LETTERS]: the centroid and the principal axes of all beads; the letters c, u,
// v and w (the first four letters of the word, in order) choose the vectors printed.
COMMAND_HANDLER(cofm_command) {
    Point max_corner, min_corner, centre;
    double radius;
    compute_link_extent(max_corner, min_corner, centre, radius);
    if (nargs != 1) {
        print_printf("%f %f %f\n", centre.x, centre.y, centre.z);
        return;
    }
    const char* letters = words[1];
    // Letters past the fourth are neither checked nor printed.
    const size_t count = std::min<size_t>(std::strlen(letters), 4);
    // The letters are checked before the first vector is printed, so a bad one never leaves half a
    // line.
    for (size_t i = 0; i < count; i++)
        if (!std::strchr("cuvw", letters[i])) {
            report_formatted("!unknown letter `%c' in `%s' (choose from: c u v w)", letters[i], letters);
            return;
        }
    bool axes_wanted = false;
    // The eigen solution is run only when u, v or w is asked for; `c` alone needs just the centre.
    for (size_t i = 0; i < count; i++) axes_wanted = axes_wanted || letters[i] != 'c';
    Point w, u, v;
    if (model::bead_count > 0 && axes_wanted) align_bead_range(w, u, 0, model::bead_count - 1, centre);
    // w belongs to the largest moment and u to the middle one. Principal axes are at right angles,
    // so their cross product lies along the third, that of the smallest moment.
    point_cross(v, w, u);
    for (size_t i = 0; i < count; i++) {
        const Point& p = letters[i] == 'c' ? centre : letters[i] == 'u' ? u : letters[i] == 'v' ? v : w;
        print_printf(i == 0 ? "%f %f %f" : " %f %f %f", p.x, p.y, p.z);
    }
    print_output_text("\n");
}

}  // namespace

void set_loaded_file_name_source(LoadedFileNameSource source) { loaded_file_name_source = source; }

void register_measure_commands() {
    register_command("angle", angle_command);
    register_command("rog", rog_command);
    register_command("sunny", sunny_command);
    register_command("length,leng", length_command);
    register_command("thickness,thick", thickness_command);
    register_command("ted", ted_command);
    register_command("othickness", othickness_command);
    register_command("eqmeasure", eqmeasure_command);
    register_command("cofm", cofm_command);
}
