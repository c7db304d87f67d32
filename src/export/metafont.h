// METAFONT knot characters: `mf` writes the link seen from above as one character of a
// METAFONT font (pen positions at the beads beside each crossing, strands from the middle
// of one stretch through a crossing to the middle of the next, over-strands erased and
// drawn again), appended to a file so that a font grows one knot at a time.
#pragma once

#include "model/vector.h"

namespace exports {
// The last character code written (-1 before the first).
extern int metafont_last_code;
}  // namespace exports

// The crossing of two flattened edges: 0 none, else 1 when edge a passes over edge b and
// 2 when under, by the edges' heights (z) at the crossing. Edges within 0.001 of each
// other in the x-y plane cross; a crossing at the end bead of an edge belongs to the edge
// that starts there.
int classify_knot_crossing(const Point& a0, const Point& a1, const Point& b0, const Point& b1);

// The midpoint of a stretch of DISTANCE edges from a crossing bead to the next: this many
// beads on (half, rounded down).
int metafont_midpoint_steps(int distance);

void register_metafont_commands();
