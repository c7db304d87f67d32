/*
 * Connects the lattice knot to the rest of the program: one registration call installs the
 * command, fills the drawing and panel slots, and adds the condition words tight and taut, which
 * share one test.
 */
#include "lattice/bfacf.h"

#include "core/commands.h"
#include "core/conditions.h"
#include "core/output.h"
#include "lattice/bfacf_command.h"
#include "lattice/bfacf_front.h"
#include "lattice/bfacf_panel.h"
#include "lattice/lattice_obstacles.h"
#include "render/specials.h"
#include "ui/panel_pages.h"

bool bfacf_knot_is_tight() { return lattice::lattice_knot_is_tight(lattice::clkp.get()); }

void register_bfacf_commands() {
    register_command("clk,bfacf", bfacf_command);
    render::special_element_slots.bfacf_sites = lattice::draw_bfacf_site_points;
    ui::build_bfacf_panels_slot = lattice::add_clk_panel_objects;
    add_if_condition_word("tight", 5, bfacf_knot_is_tight, 120);
    add_if_condition_word("taut", 4, bfacf_knot_is_tight, 130);
}
