// Turning the positions a construction wrote behind the used beads into a new
// component; the room for them comes from reserve_construction_space (model/store_room.h).
//
// The standard sequence of a construction: check the arguments; reserve room (with
// replace = the parameter new); take an undo snapshot where the construction wants
// one; delete every component when new is 1; print the description; write the new
// positions into bead_positions[bead_count ...]; append each component in order.
#pragma once

#include "model/store_room.h"  // reserve_construction_space

// Appends one component made of the nbeads positions already written at slots
// bead_count .. bead_count + nbeads - 1 (closed 1: closed, 0: open). The record gets
// its bead range, the closed flag and an empty name; its other fields stay as the
// slot holds them. Rebuilds the component's neighbours, sets locdirty and dirty,
// spreads the hues when auto-colour is on and runs the after-edit reset. The caller
// has reserved the room; nbeads >= 1.
void add_component_from_new_beads(int nbeads, int closed);
