// Drawing primitives shared by the scene drawers: material display lists, the
// cylinders and end caps built from the tube cross-section, the unit sphere kept in a
// display list, the GLUT solids and the axes matrix.
//
// The solid cylinders emit quads through the drawing hooks (drawing_hooks.h), so every
// drawing set sees them; each quad adds 1 to `par-Npoly`. The end-cap polygons, the
// outline cylinders, the spheres and the solids are direct GL calls, which do nothing
// without graphics.
#pragma once

#include <span>

#include "model/vector.h"
#include "render/solids.h"

// Number of material display lists (indices 0 to 13).
constexpr int kMaterialListCount = 14;
namespace render {
// GL display list of each material, 0 while it is not compiled.
extern unsigned int material_display_lists[kMaterialListCount];
}  // namespace render

// Calls the compiled material display list of that index; nothing without graphics,
// for an index out of range or a list not compiled.
void call_display_list(int index);

// ---------------------------------------------------------------------------
// Cylinders and end caps (one quad per side of the cross-section)

// An open cylinder of the radius from p to q; nothing when p equals q.
void draw_cylinder_between(const Point& p, const Point& q, double radius);
// The cylinder from a to b whose end rings lie in the planes bisecting the joints
// prev-a-b and a-b-next; nothing when `nsegments` is below 2.
void draw_mitred_cylinder(const Point& prev, const Point& a, const Point& b, const Point& next,
                          double radius);
// The quads of draw_cylinder_between drawn as GL line loops (no hooks, no count).
void draw_cylinder_outline(const Point& p, const Point& q, double radius);
// The straight tube piece and flat cap at the start (at_end 0) or the end (1) of the
// smooth tube of open component c, through the ring builder (tube_surface.h); the cap
// polygon itself is drawn with GL when `nsegments` is at least 3.
void draw_tube_end_cap(int at_end, int c);
// Rings the straight end piece of a tube has for an `ncurve`: 2 below 4, else ncurve/2.
int end_cap_ring_count(int ncurve);

// Debug markers of the tube mesh: a labelled point, and the three axes of a frame.
void draw_debug_point_label(const Point& p, int number);
void draw_debug_frame(const Point& origin, const Point& u, const Point& v, const Point& w);

// ---------------------------------------------------------------------------
// The bead sphere: a solid sphere of radius 1 in one display list

namespace render {
extern unsigned int bead_sphere_list;
extern int bead_sphere_list_valid;
}  // namespace render

// A sphere of the radius at the centre: push, translate, scale, the list, pop. Builds
// the list (15 x 15) first when it is not valid.
void draw_bead_sphere(const Point& centre, double radius);
// Compiles the list with this resolution when it is not valid (15 x 15 for the knot
// drawer's layers, 24 x 24 for the per-bead overrides).
void ensure_bead_sphere_list(int slices = 15, int stacks = 15);
// Recompiles the list at once: slices 0 gives a cube, otherwise slices below 6 give 5
// and stacks below 7 give 6, both at most 60. Lasts until the next `reset`.
void rebuild_bead_sphere_list(int slices, int stacks);
// The reset hook "resetBeadDlist": the next use rebuilds the list under the same id.
void invalidate_bead_sphere_list();

// Every sphere and arrow head the marker layers place is offered here first, before
// any GL work (so also without graphics); null normally. Tests watch the layers with it.
enum MarkerKind { kMarkerSphere, kMarkerArrowHead };
namespace render {
extern void (*marker_placement_observer)(MarkerKind kind, const Point& at, double size);
}  // namespace render

// ---------------------------------------------------------------------------
// The axes matrix and the arrow (the solids are in render/solids.h)

// Multiplies the current GL matrix by the matrix whose first three columns are these axes.
void load_axes_matrix(const Point& x_axis, const Point& y_axis, const Point& z_axis);
// An arrow from base along vector x scale through the drawing hooks, `ascale` units
// per proportion: shaft radius p1, head radius p2, head length p3, the head's base p4
// behind the tip (render/extras.cpp). A zero vector draws nothing.
void draw_arrow(const Point& base, const Point& vector, int sides, double scale, double p1, double p2,
                double p3, double p4);

// ---------------------------------------------------------------------------
// Plain lines (direct GL calls; nothing without graphics)

// Sets the colour (r, g, b in x, y, z) and draws the points as one line strip, or as a
// line loop when closed.
void draw_coloured_polyline(const Point& rgb, std::span<const Point> points, bool closed);
// One line from a to b in the colour set.
void draw_line_segment(const Point& a, const Point& b);
