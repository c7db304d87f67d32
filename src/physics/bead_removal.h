// Clearance test of the relaxation code for removing one bead.
#pragma once

// 1 when bead b of component c can slide to the midpoint of its neighbours without a
// collision of its two shortened segments, else 0 (the bead is then back in place).
// The bead walks toward the midpoint in steps of max-dr, each position tested with
// the collision test against both neighbours, then the midpoint itself; on success
// the bead is left where the walk ended (the caller removes it).
int bead_removal_is_clear(int b, int c);
