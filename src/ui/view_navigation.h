// Mouse navigation in the view window: the right button zooms, the middle button
// translates, the left button turns the view with a virtual trackball (optionally about
// one axis while a constraint key is held). Every event is first offered to the text
// objects, then to the scripting engine, then to a bead pulled by the mouse.
#pragma once

#include "model/vector.h"

namespace ui {
// The switches of `trackmouse`, all 1 at start and after `reset`: the two callbacks act
// at all, and the rotate, translate and scale (zoom) drags.
extern unsigned char trackmouse_on, trackmouse_rotate, trackmouse_translate, trackmouse_scale;
// The drag under way: 0 rotate, 1 zoom, 2 translate, 4 none (after a release).
extern int view_drag_kind;
// 0 free trackball, 1 about a model axis, 2 about a screen axis.
extern int trackball_constraint_mode;
extern Point trackball_constraint_axis;
// Set while a constraint key is held: a press then keeps the constraint.
extern int trackball_constraint_key_held;
// The button of the last press (for the key handlers), -1 after a release.
extern int view_mouse_button_down;

// Slots the layers around the navigation fill (null: the event goes on). The text
// objects take a press or release (y from the top) and the motion that follows it;
// the scripting engine takes events with y counted from the bottom of the window.
extern bool (*view_txt_click)(int button, int state, int x, int y);
extern void (*view_txt_drag)(int x, int y);
extern bool (*view_lua_mouse)(int x, int y, int button, int state);
extern void (*view_lua_motion)(int x, int y);
// Stores the view scale and translation into the current navigation-history entry;
// called on every release.
extern void (*store_view_in_navigation_history)();
}  // namespace ui

// Side-by-side stereo: a pixel x of the right half as the same place in the left one,
// so that both halves navigate alike.
int fold_stereo_x(int x);
// The view window's GLUT mouse and motion callbacks.
void view_mouse(int button, int state, int x, int y);
void view_motion(int x, int y);
// Passes a motion event on to the navigation.
void forward_view_motion(int x, int y);

// What zoom and translation change: by default `vscale`, `trx` and `try`.
void set_view_mouse_targets(double* zoom, double* x, double* y);
// All four switches on.
void enable_all_view_mouse_operations();
// Mode 0 free, 1 about model axis `axis` (0, 1, 2), 2 about that screen axis.
void set_trackball_constraint(int mode, int axis);
// For other modes: kind 2 starts a zoom, 1 a translation, 0 a rotation; a release
// (state != 0) only restores the cursor.
void start_view_drag_by_kind(int kind, int state, int x, int y);
// Records the press values of a zoom without choosing a drag kind.
void begin_view_drag(int x, int y);

// The drags themselves, from the press values.
void drag_view_zoom(int x);
// What runs after each zoom change of the drag (none at start).
void set_zoom_change_listener(void (*listener)());
void drag_view_translate(int x, int y);
void begin_view_trackball(int state, int x, int y);
void drag_view_trackball(int x, int y);
void begin_constrained_rotation(int state, int x);
void drag_constrained_rotation(int x);

// `trackmouse [WORD [VALUE]]`: the switches above; a null word is one the line lacks.
void trackmouse_worker(const char* word, const char* value);
