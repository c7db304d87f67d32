// The `trough` command and the trough cross-section.
#include "render/trough.h"

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "render/tube_surface.h"

std::vector<Point> trough_points;
bool trough_section_open = false;

void install_trough_section() {
    if (bead_count < 3 || bead_count > 1000) {
        report_formatted_int("!bad value of `%d' for number of beads", bead_count);
        return;
    }
    trough_points.assign(bead_positions, bead_positions + bead_count);
    for (Point& p : trough_points) point_scale(p, p, 0.1);
    trough_section_open = component_count > 0 && !component_table[0].closed;
    print_formatted_int("current knot with %d beads installed as trough cross section\n", bead_count);
}

// The cosines and sines of the tube cross-section, one line per side.
static void print_cross_section_table() {
    if (ring_table_sides != prm::nsegments) compute_cross_section_table();
    for (int i = 0; i < prm::nsegments && i < ring_table_sides; i++)
        print_formatted_real("%d: %f %f\n", i, ring_cos_table[i], ring_sin_table[i]);
}

static COMMAND_HANDLER(trough_command) {
    if (nargs < 1) return;
    switch (match_option(words[1], {"xsect", "print"})) {
        case 0: install_trough_section(); break;
        case 1: print_cross_section_table(); break;
        default: break;
    }
}

void register_trough_commands() { register_command("trough", trough_command); }
