// The settings of mouse editing and the drag of a bead or cylinder with its region of
// influence.
#pragma once

#include "model/vector.h"

namespace ui {

// 1 move components (rigidly), 2 move beads (region of influence).
extern int edit_move_mode;
extern int prohibit_unsafeness, join_open_ends;
// 1 none; otherwise the blocked axes: x for any of 0xa2, y for 0x64, z for 0xc8,
// radius for 0x10.
extern int movement_constraint;
extern int add_loop_bead_count;
extern double add_loop_edge_length;
extern int add_loop_fix_count, add_loop_fix_length;
// 1 absolute, 2 a fraction of the loop radius.
extern int add_loop_offset_mode;
extern double add_loop_offset;
extern int change_to_beads_and_cylinders;
// The bead last highlighted by the component-select overlay (-1 before any).
extern int highlighted_bead;

// The drag under way.
struct PointDrag {
    bool active = false;
    int kind = 0;  // 1 bead, 2 cylinder (from the bead to its next bead)
    int bead = -1;
    int component = -1;
    Point point, window;  // the grabbed point and its projection
    int press_x = 0, press_y = 0;
};
extern PointDrag point_drag;

}  // namespace ui

constexpr int kConstraintBlocksX = 0xa2, kConstraintBlocksY = 0x64, kConstraintBlocksZ = 0xc8,
              kConstraintBlocksRadius = 0x10;

// Zeroes the coordinates the movement constraint blocks.
void constrain_displacement(Point& v);
// "movement constraints off" or the blocked axes; nothing on the first call.
void print_movement_constraints();
// State 0 a press on the picked bead or cylinder (kind 1 or 2, index, at window point
// x, y from the top), 1 a release.
void start_or_stop_point_drag(int state, int kind, int index, int x, int y);
// Moves the grabbed point toward the window point, with its region of influence.
void drag_point_with_influence(int x, int y);
// The same displacement walk with the target given in model space (the tests).
void drag_point_to(const Point& target);
// The component of the bead along the ray through the window point, -1 without one.
int pick_bead_at_window_point(int x, int y);
// The constraint marker of the move overlay: lines of half-length 1.5 through the
// point along each axis that is free (nothing without a constraint).
void draw_constraint_cross(const Point& p);
// The settings at their start values.
void reset_edit_settings();
