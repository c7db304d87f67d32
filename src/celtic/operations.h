// Changes to the design in place: random fills, clearing, a border frame, cells switched
// on or off in an annulus or a half-plane, and the moves of all corners. Operations on
// breaklines and active flags trace again afterwards when auto_complete_knot_diagram is
// on; the corner moves make the design a Mesh and do not trace.
#pragma once

#include <string>

// What a random fill or a clearing works on.
enum class CelticFillTarget { active, secondary, primary, all, none };

// Random active flags (each cell on with probability x) or breaklines (each edge between
// two active cells with probability x, the other kind cleared there).
void randomize_breaklines(CelticFillTarget target, double probability);
// Clears breaklines and switches cells on: bit 1 primary, 2 secondary, 4 active.
void clear_breaklines(int flags);
// A regular grid with only a frame `width` cells wide active; no trace.
bool celtic_border(int columns, int rows, int width, double radius);
// active = value for cells whose centre lies inside (rmin < r < rmax) or outside the
// annulus about (xc, yc).
void set_active_inside_outside(bool inside, int value, double rmin, double rmax, double xc, double yc);
// active = value for cells behind (inside) or in front of the line through (x, y) with
// the normal direction (dx, dy); false after "!direction can not be a null vector".
bool set_active_inside_outside_plane(bool inside, int value, double x, double y, double dx, double dy);
// Rotation about the z axis by the angle in degrees (positive turns clockwise from +z).
void rotate_tiling(double degrees);
void translate_tiling(double dx, double dy);
void scale_tiling(double sx, double sy, double sz);
// Every corner moved onto the sphere of the radius about the origin.
void sphere_project_tiling(double radius);
// Negates x (axis 0) or y (axis 1) of every corner; the grid type stays.
void flip_celtic_grid(int axis);
// Renumbers the cell's corners by one, keeping the design as it is.
void rotate_primary_cell(int cell);
// rotate_primary_cell on a random cell ("rotating cell #%d" is printed first).
void randomize_primary_cell_identifications();
// Makes the design a Mesh and marks the cells that close a ring of four active cells.
void construct_dual_tiling();
