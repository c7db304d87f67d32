// Small drawing primitives shared by the scene drawers: material display lists,
// cylinders between two points and bead spheres.
#pragma once

#include "model/vector.h"

// Number of material display lists (indices 0 to 13).
constexpr int kMaterialListCount = 14;
// GL display list of each material, 0 while it is not compiled.
extern unsigned int material_display_lists[kMaterialListCount];

// Calls the compiled material display list of that index; nothing without graphics,
// for an index out of range or a list not compiled.
void call_display_list(int index);
// An open cylinder of quads of the radius from p to q; nothing when p equals q or
// without graphics.
void draw_cylinder_between(const Point& p, const Point& q, double radius);
// A solid sphere of the radius at the centre; nothing without graphics.
void draw_bead_sphere(const Point& centre, double radius);
