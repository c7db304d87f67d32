/*
 * Keeps a cross-section outline in globals and serves the `trough` command, which either refills
 * that outline from the current beads or prints the tube ring tables.
 */
#include "render/trough.h"

#include <algorithm>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "render/tube_surface.h"

using namespace render;

namespace render {
std::vector<Point> trough_points;
int trough_point_count = 0;
bool trough_section_open = false;
}  // namespace render

void install_trough_section() {
    // The check comes before the first write, so a rejected link leaves points, count and open
    // flag consistent with each other.
    if (model::bead_count < 3 || model::bead_count > 1000) {
        report_formatted_int("!bad value of `%d' for number of beads", model::bead_count);
        return;
    }
    trough_points.resize((size_t)model::bead_count);
    // A bead at (20, -5, 3) is stored as (2, -0.5, 0.3).
    for (int b = 0; b < model::bead_count; b++) point_scale(trough_points[b], model::bead_positions[b], 0.1);
    trough_point_count = model::bead_count;
    // Testing the count first keeps entry 0 from being read when there are no components.
    trough_section_open = model::component_count > 0 && !model::component_table[0].closed;
    print_printf("current knot with %d beads installed as trough cross section\n", model::bead_count);
}

// The cosines and sines of the tube ring tables, one line per side.
static void print_ring_tables() {
    if (ring_table_sides != prm::nsegments) compute_cross_section_table();
    // Taking the smaller count keeps the loop within the sides the table reports, even if it still
    // differs from nsegments.
    const int sides = std::min(prm::nsegments, ring_table_sides);
    for (int i = 0; i < sides; i++) print_printf("%d: %f %f\n", i, ring_cos_table[i], ring_sin_table[i]);
}

// `trough xsect | print`: other words do nothing.
static COMMAND_HANDLER(trough_command) {
    if (nargs < 1) return;
    switch (match_option(words[1], {"xsect", "print"})) {
        case 0: install_trough_section(); break;
        case 1: print_ring_tables(); break;
        default: break;
    }
}

void register_trough_commands() { register_command("trough", trough_command); }
