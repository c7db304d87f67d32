#include "lattice/bfacf.h"

#include "core/commands.h"
#include "core/conditions.h"
#include "core/output.h"
#include "lattice/bfacf_command.h"
#include "lattice/bfacf_front.h"
#include "lattice/lattice_obstacles.h"
#include "render/specials.h"

// Placeholder body: the lattice sites are drawn by the panel's drawing, still to come.
static void draw_bfacf_sites() {}

bool bfacf_knot_is_tight() { return lattice::lattice_knot_is_tight(lattice::clkp.get()); }

void register_bfacf_commands() {
    register_command("clk,bfacf", bfacf_command);
    render::special_element_slots.bfacf_sites = draw_bfacf_sites;
    add_if_condition_word("tight", 5, bfacf_knot_is_tight, 120);
    add_if_condition_word("taut", 4, bfacf_knot_is_tight, 130);
}
