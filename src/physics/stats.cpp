// `stats pierce [R [FILE]]` and `stats octant [R]`.
#include <cstdio>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/data.h"
#include "physics/small_measures.h"

using namespace physics;

namespace {

void stats_pierce(const CommandArgs& line) {
    const int nargs = line.count();
    // The option word is argument 1, so the radius is argument 2 and the file argument 3; without
    // a radius the unit sphere is used.
    const double r = nargs < 2 ? 1.0 : line.real(2);
    FILE* points = nullptr;
    if (nargs == 3) {
        // Both refusals leave before anything is counted or printed, so a failed open gives no
        // result line.
        if (secure_mode_refuses("writing sphere intersections")) return;
        if (!open_file_on_path(line.word(3), "w", &points)) return;
    }
    const int count = count_sphere_piercings(r, points);
    print_printf("knot pierces a sphere of radius %f %d time%s\n", r, count, count == 1 ? "" : "s");
    if (data_recording_on) data_int_slot_default('P', count);
    if (points) {
        // The location message needs a successful close; the count has by then been printed and,
        // when recording is on, recorded.
        if (!close_file_checked(points)) return;
        print_printf("intersection locations written to `%s'\n", line.word(3));
    }
}

void stats_octant(const CommandArgs& line) {
    if (model::bead_count < 2) return;
    const double r = line.count() < 2 ? 0.0 : line.real(2);
    int counts[8];
    const int total = count_beads_by_octant(r, counts);
    // Leaving here keeps the percentages from dividing by zero, and it comes before `txt push`, so
    // push and pop stay paired.
    if (total == 0) {
        print_printf("no points outside radius %f\n", r);
        return;
    }
    print_printf("\n");
    // labels at the octants' corners of the unit cube; the group replaces the last run's
    for (const char* line : {"txt push", "txt font 4", "txt cent", "txt group 777", "txt delete group 777"})
        execute_command_string(line);
    for (int k = 0; k < 8; k++) {
        // Undoes the octant numbering: k = 5 has bits 4 and 1 set, so x and z are negative and the
        // label goes near (-0.32, 0.32, -0.32).
        const double sx = (k & 4) ? -1 : 1, sy = (k & 2) ? -1 : 1, sz = (k & 1) ? -1 : 1;
        // Drawn into separate variables because C++ does not fix the order in which call arguments
        // are evaluated; this way x, y and z take their draws in that order.
        const double jx = random_uniform(-0.03, 0.03);
        const double jy = random_uniform(-0.03, 0.03);
        const double jz = random_uniform(-0.03, 0.03);
        execute_formatted_command("txt %f %f %f %d", sx * 0.32 + jx, sy * 0.32 + jy, sz * 0.32 + jz,
                                  counts[k]);
        print_printf("%d: %d (%.2f%%)%s", k, counts[k], 100.0 * counts[k] / total,
                     (k == 3 || k == 7) ? "\n" : "  ");
    }
    execute_command_string("txt pop");
    print_printf("outside radius %f\n", r);
}

// `stats OPTION ...`: the option is matched by prefix, pierce before octant.
COMMAND_HANDLER(stats_command) {
    switch (match_option(words[1], {"pierce", "octant"})) {
        case 0: stats_pierce(args); break;
        case 1: stats_octant(args); break;
        default: report_formatted("!unknown option `%s'", words[1]);
    }
}

}  // namespace

void register_stats_commands() { register_command("stats", stats_command); }
