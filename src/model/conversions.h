// Conversions between the bead store and knots, and small services on the store beside
// them (deleting one bead, the component of a bead, reciprocal masses of a run of beads).
//
// Structural edits of the current link go scene_to_knot -> change the knot ->
// knot_to_scene -> reset_after_edit. Per component the knot carries positions, closure,
// colour and the component's settings (name, flag bits, drawing letters, texture repeats,
// twist, tube radius, ncur, nseg) in its filament, so settings follow their component
// through deletions and reorderings. knot_to_scene does not reset velocities and forces and
// takes no undo snapshot: callers do that.
#pragma once

#include "model/knot.h"

// Appends one filament per component in order; copies the scene name (when set) and
// scene_meta (when not empty) into the knot. Expects a freshly constructed knot.
void scene_to_knot(Knot& knot);
// Appends one filament made from component i (vertex numbers are the bead indices).
void component_to_filament(Knot& knot, int component);
// Replaces every bead and component by the knot's filaments (growing the store when the
// knot needs more room) and hands over name, META pairs, key/value list and colouring
// mode. When the store cannot be grown it reports and leaves the scene unchanged;
// the result tells whether the scene was replaced.
bool knot_to_scene(const Knot& knot);
// Appends one component made from the filament's edges at the end of the store.
// Precondition: the store has room for it (see knot_to_scene).
void append_filament_to_scene(const Filament& filament);
// Appends copies of the source's filaments, then renumbers. The copies' names, and the
// component names they carry when not empty, are extended by " (copy)".
void append_knot_copies(Knot& target, const Knot& source);
// With exactly one filament, prepares the scenery for a copy of it; otherwise nothing.
void filament_to_scenery(const Knot& knot);

// The first component whose last bead is at least the index; 0 when none qualifies.
int find_component_of_bead(int bead);
// delete_bead_with_option(bead, 0).
int delete_bead(int bead);
// Removes one bead; option 0 also asks the clearance test (bead_removal_clearance) for
// interior beads. 1 when deleted; 0 (silently) for a bad index, a component of dbmin
// beads or fewer, a failed clearance test or a held bead (bead_holders).
int delete_bead_with_option(int bead, int option);
// Sets the reciprocal mass of beads min(a,b)..max(a,b); reports "!bad value (%d) for bead
// number" and changes nothing when the range leaves the store.
void set_bead_rmass_range(int a, int b, double value);
