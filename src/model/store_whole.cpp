/*
 * Turns all beads in use into a single component, then rebuilds the neighbours from its range.
 */
#include "model/store_whole.h"

#include "model/bead_store.h"

using namespace model;

void make_beads_one_component() {
    if (bead_count < 1) {
        component_count = 0;
        return;
    }
    // Defaults are set only without a component, so existing settings survive.
    if (component_count < 1) {
        set_component_defaults(component_table[0]);
        component_table[0].closed = 1;
    }
    component_count = 1;
    component_table[0].first_bead = 0;
    component_table[0].last_bead = bead_count - 1;
    rebuild_neighbour_arrays();
}
