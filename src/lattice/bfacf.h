// The BFACF lattice knot.
#pragma once

// False when a corner-flip move has room somewhere on the lattice knot; with no
// lattice knot loaded reports that and is false.
bool bfacf_knot_is_tight();
