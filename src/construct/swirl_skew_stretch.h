// Deformations of space that keep the knot type: swirling about an axis by an angle
// that grows along it, skewing (widening along one axis) and stretching one slab.
#pragma once

#include "model/vector.h"

namespace construct {
// The axis of the swirl letter "a"; "x", "y", "z" and "r" set it. (0, 1, 0) at start
// and after `reset`.
extern Point swirl_axis;
}  // namespace construct
void reset_swirl_axis();

// Turns every bead about the axis (letter x, y, z, r random, a the current axis)
// through the origin by rate degrees per unit of its height along the axis
// (clockwise seen from the tip for a positive rate). Undo snapshot; dirty.
void swirl_link(char letter, double rate);
// `skew` [AXIS|FACTOR] [FACTOR]: along the axis (0 x, 1 y, 2 z; z when none is named)
// the two other coordinates grow by a factor from 1 at the bottom of the axis's range
// to the factor (2 when not given) at its top.
void skew_link(int axis, double factor);
// The slab v1..v2 of the axis (0 x, 1 y, 2 z) is stretched by factor about v1; what
// lies beyond v2 moves with the slab's far face.
void stretch_link(int axis, double v1, double v2, double factor);

// Enters `swirl`, `skew` and `stretch` into the command table.
void register_swirl_skew_stretch_commands();
