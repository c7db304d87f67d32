/*
 * Claims bead slots already filled past the used range by advancing the counts and writing a
 * record, then refreshes what depends on them.
 */
#include "construct/construction_room.h"

#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "render/component_colours.h"

void add_component_from_new_beads(int nbeads, int closed) {
    // With 10 beads in use and nbeads 5, the record spans 10 to 14.
    const int first = model::bead_count;
    model::bead_count += nbeads;
    const int c = model::component_count++;
    Component& record = model::component_table[c];
    record.first_bead = first;
    record.last_bead = model::bead_count - 1;
    record.closed = closed;
    record.name[0] = 0;
    rebuild_component_neighbours(c);
    prm::locdirty = 1;
    prm::dirty = 1;
    if (prm::auto_colour) spread_component_hues();
    reset_after_edit();
}
