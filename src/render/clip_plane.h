// The user clip plane (GL clip plane 0): a point and a normal in model coordinates, the
// `clipplane` command that sets and switches it, and the mouse handling that lets the
// user grab the handle at the clip point to move the plane (translate) or turn it
// (rotate). The frame enables clip plane 0 around the scene while the plane is on; the
// special elements draw its outline when the show mask asks for it.
#pragma once

#include "model/vector.h"

namespace render {
extern Point clip_plane_point;   // (0, 0, 0) at start
extern Point clip_plane_normal;  // (0, 0, 1) at start
// (a, b, c, d) as handed to GL clip plane 0.
extern double clip_plane_equation[4];
// GL clip plane 0 is enabled around the scene while this is set.
extern int clip_plane_on;
// The pointer lies within 1 unit (model space, at the clip point's depth) of the clip point.
extern int clip_plane_hover;
// Column-major frame of the plane: columns x, y and the normal, no translation.
extern Matrix4 clip_plane_frame;
// 0 no drag, 1 rotate, 2 translate.
extern int clip_plane_drag_kind;

// The view's own mouse and motion handlers, which get every event the clip plane does
// not take; installed by the view window's navigation (null: such events are dropped).
extern void (*clip_plane_view_mouse)(int button, int state, int x, int y);
extern void (*clip_plane_view_motion)(int x, int y);
// Whether shift is held during the mouse event being handled (GLUT's modifiers).
extern bool (*clip_plane_shift_held)();
// The square grid of the special elements (major colour, minor colour, lines,
// subdivisions, half size), which draws the plane's outline; installed by the special
// elements (null: the outline has no grid).
extern void (*clip_plane_grid_drawer)(unsigned int major, unsigned int minor, int lines, int subdivisions,
                                      double half_size);
}  // namespace render

// Recomputes GL clip plane 0 from the point and the normal under the current view
// transform, so that the plane stays fixed in model coordinates; called after every
// change of the view while the plane is on.
void set_clip_plane();
// Rebuilds clip_plane_frame from the normal.
void update_clip_plane_frame();
// The outline grid and the grab handle (a unit cheapo sphere, left out during a drag).
void draw_clip_plane_outline();

// The GLUT callbacks that `clipplane on` installs on the view window.
void clip_plane_passive_motion(int x, int y);
void clip_plane_mouse(int button, int state, int x, int y);
void clip_plane_motion(int x, int y);

// The matrix trackball: turns a 4 x 4 column-major matrix by the drag of the pointer on
// a virtual sphere centred at window point (cx, cy) (mouse coordinates, y down) with a
// radius of the smaller of the view's height and width. A state other than 0 (a
// release) ends the drag. Each drag step puts R x matrix into the matrix, R the
// rotation of the step, and posts a redisplay.
void begin_matrix_trackball(int cx, int cy, double* matrix, int state, int x, int y);
void drag_matrix_trackball(int x, int y);

// The command `clipplane` (synonym `clip`).
void register_clip_plane_commands();

// The clip plane off.
void reset_clip_plane_switch();
