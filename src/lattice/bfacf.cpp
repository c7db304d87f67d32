#include "lattice/bfacf.h"

#include "core/commands.h"
#include "core/conditions.h"
#include "core/output.h"
#include "render/specials.h"

// Placeholder body: the lattice sites are drawn once a lattice knot can be loaded.
static void draw_bfacf_sites() {}

// Placeholder body: no lattice knot can be loaded yet.
bool bfacf_knot_is_tight() {
    report_message("!nothing loaded to check, do a `bfacf load' first");
    return false;
}

void register_bfacf_commands() {
    render::special_element_slots.bfacf_sites = draw_bfacf_sites;
    add_if_condition_word("tight", 5, bfacf_knot_is_tight, 120);
    add_if_condition_word("taut", 4, bfacf_knot_is_tight, 130);
}
