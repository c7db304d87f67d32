// Making room in the bead store before a construction appends to it, and turning the
// positions a construction wrote behind the used beads into a new component.
//
// The standard sequence of a construction: check the arguments; reserve room (with
// replace = the parameter new); take an undo snapshot where the construction wants
// one; delete every component when new is 1; print the description; write the new
// positions into bead_positions[bead_count ...]; append each component in order.
#pragma once

// True when the store can take new_beads more beads and new_components more
// components (growing it when needed); false after a report. With replace the
// current counts are not added (the construction deletes everything first).
// Negative counts: "!too few new beads" / "!too few new components". A need of at
// least twice the present capacity: "!too many beads (%d) to make construction" or
// the same for components. Growth keeps the current link; a refusal on components
// may leave a bead store that has already grown.
bool reserve_construction_space(int new_beads, int new_components, bool replace);
// The same for counts computed in 64 bits (a construction whose size formula can
// exceed the int range); the reports show the full count.
bool reserve_construction_space_wide(long long new_beads, long long new_components, bool replace);

// Appends one component made of the nbeads positions already written at slots
// bead_count .. bead_count + nbeads - 1 (closed 1: closed, 0: open). The record gets
// its bead range, the closed flag and an empty name; its other fields stay as the
// slot holds them. Rebuilds the component's neighbours, sets locdirty and dirty,
// spreads the hues when auto-colour is on and runs the after-edit reset. The caller
// has reserved the room; nbeads >= 1.
void add_component_from_new_beads(int nbeads, int closed);
