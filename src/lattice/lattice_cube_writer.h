// A lattice knot written as CUBE records, one per component.
#pragma once

#include <cstdio>

#include "lattice/lattice_knot.h"

namespace lattice {

// Every component in list order as a whole record (tag included): its first edge's
// start in knot coordinates and the codes of its edges from there. False at the first
// step that is not a unit step ("bad increment ..." on standard error) or on a write
// error; the bytes before stay written.
bool write_lattice_knot_cube(FILE* file, const CubicLatticeKnot& knot);

}  // namespace lattice
