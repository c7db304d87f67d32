// The drawing hooks: the twelve function slots through which every generator of
// geometry (tubes, cylinders, arrows, grids, surfaces) emits its primitives. An
// exporter captures the same geometry by installing another set of functions in the
// slots (drawing_functions.h) and drawing one frame.
//
// A generator that emits a quad first writes its four corners and normals into the
// shared quad buffer, then calls begin quads, four normal/vertex pairs (corner 0 to
// 3) and end quads, in that order; end-quads functions read the buffer.
#pragma once

#include "model/vector.h"

using PointHook = void (*)(const Point& p);
using PlainHook = void (*)();

// Slot numbers, in table order.
enum DrawingHookSlot {
    kHookNormal,
    kHookVertex,
    kHookBeginPolygon,
    kHookEndPolygon,
    kHookBeginQuads,
    kHookEndQuads,
    kHookBeginLineStrip,
    kHookEndLineStrip,
    kHookBeginLineLoop,
    kHookEndLineLoop,
    kHookSpareA,  // two spare slots that some exporter sets clear
    kHookSpareB,
    kDrawingHookCount
};

struct DrawingHookTable {
    PointHook hook_normal;
    PointHook hook_vertex;
    PlainHook hook_begin_polygon;
    PlainHook hook_end_polygon;
    PlainHook hook_begin_quads;
    PlainHook hook_end_quads;
    PlainHook hook_begin_line_strip;
    PlainHook hook_end_line_strip;
    PlainHook hook_begin_line_loop;
    PlainHook hook_end_line_loop;
    PlainHook hook_spare_a;
    PlainHook hook_spare_b;
};

namespace render {
// The active table (whatever set was installed last) and the defaults: OpenGL for the
// first ten slots (each does nothing without graphics), no-ops for the spares.
extern DrawingHookTable drawing_hooks;
extern DrawingHookTable default_drawing_hooks;
}  // namespace render

// The active slots under their own names: hook_vertex(p) calls the installed function.
inline PointHook& hook_normal = render::drawing_hooks.hook_normal;
inline PointHook& hook_vertex = render::drawing_hooks.hook_vertex;
inline PlainHook& hook_begin_polygon = render::drawing_hooks.hook_begin_polygon;
inline PlainHook& hook_end_polygon = render::drawing_hooks.hook_end_polygon;
inline PlainHook& hook_begin_quads = render::drawing_hooks.hook_begin_quads;
inline PlainHook& hook_end_quads = render::drawing_hooks.hook_end_quads;
inline PlainHook& hook_begin_line_strip = render::drawing_hooks.hook_begin_line_strip;
inline PlainHook& hook_end_line_strip = render::drawing_hooks.hook_end_line_strip;
inline PlainHook& hook_begin_line_loop = render::drawing_hooks.hook_begin_line_loop;
inline PlainHook& hook_end_line_loop = render::drawing_hooks.hook_end_line_loop;
inline PlainHook& hook_spare_a = render::drawing_hooks.hook_spare_a;
inline PlainHook& hook_spare_b = render::drawing_hooks.hook_spare_b;

namespace render {
// The shared quad buffer: corners and corner normals of the quad being emitted, in
// model coordinates.
extern Point quad_corners[4];
extern Point quad_normals[4];
}  // namespace render
inline Point& quad_corner0 = render::quad_corners[0];
inline Point& quad_corner1 = render::quad_corners[1];
inline Point& quad_corner2 = render::quad_corners[2];
inline Point& quad_corner3 = render::quad_corners[3];
inline Point& quad_normal0 = render::quad_normals[0];
inline Point& quad_normal1 = render::quad_normals[1];
inline Point& quad_normal2 = render::quad_normals[2];
inline Point& quad_normal3 = render::quad_normals[3];

// Fills the default table with the OpenGL functions and leaves the active table alone.
// Start-up calls it once, before it decides about graphics.
void install_default_hooks();

// Functions that do nothing, for sets that switch slots off.
void no_point_hook(const Point& p);
void no_plain_hook();

// Emits the quad in the buffer through the hooks: begin quads, normal k and corner k
// for k = 0..3, end quads.
void emit_buffered_quad();
// Fills the shared quad buffer (for a writer that reads it, called after).
void set_buffered_quad(const Point (&corners)[4], const Point (&normals)[4]);

// The band of n quads between two rings of n sides (quad k: previous[k], ring[k],
// ring[k+1], previous[k+1], indices mod n), sent to OpenGL as one quad strip when the
// OpenGL functions fill the normal, vertex and quad slots: the same quads with half the
// vertices. Returns false, having drawn nothing, under any other table; the caller then
// emits the quads one by one for whoever listens.
bool draw_ring_band_as_strip(const Point* previous, const Point* previous_normals, const Point* ring,
                             const Point* ring_normals, int n);

// Quad batches. A style whose begin-quads function does some work and then opens one
// polygon for the quad (a colour for the ring, a move of the quad in the buffer) names
// that work here; while that function fills the begin-quads slot and the OpenGL
// functions fill the normal, vertex and end-quads slots, a generator may send a run of
// quads in one batch: begin, then for each quad its buffer, the work and add, then end.
// Batches nest: an inner one only starts a run (a band, whose last quad closes on its
// first), and the outermost one draws when it ends, so between its begin and end only
// the work and the batch may touch OpenGL.
// The batch draws each quad as the two triangles (1, 2, 0), (2, 3, 0) that OpenGL makes
// of the polygon, corners shared with the quad before sent once, in one draw call: the
// picture stays the same at a fraction of the calls and vertices.
void allow_quad_batches(PlainHook begin_quads, PlainHook work);
// The work of the installed begin-quads function when quads may go in a batch now;
// nullptr when they must go one by one through the hooks.
PlainHook quad_batch_work();
void begin_quad_batch();
void add_buffered_quad_to_batch();
void end_quad_batch();
// The colour of the corners to come: glColor, or within a batch the colour its next
// quads take. A batch's work sets colours only through it.
void set_quad_colour(double r, double g, double b);

// The slot's function as a plain pointer (for comparisons in tests and checks).
void* drawing_hook_slot(const DrawingHookTable& table, int slot);
