// Mouse selection, as the rest of the program sees it.
#pragma once

#include "model/vector.h"
#include "physics/force_inputs.h"

namespace ui {
// The select-mode drawing flags.
extern int select_display_flags;

// Non-zero while the view window is in select mode (select targets, its own mouse
// callbacks).
extern int select_mode_on;
}  // namespace ui
// Enters (on != 0) or leaves select mode; entering when on and leaving when off do
// nothing.
void set_select_mode(int on);

// The select-mode bead drag along the viewing ray (ray_drag_active and its direction)
// is the drag force's input: physics/force_inputs.h.

// The ray through a window point: origin and unit direction from the near toward the
// far plane. False when there is no view to take it from (without graphics).
bool window_point_to_ray(int x, int y, Point& origin, Point& direction);
// The bead whose direction from the origin has the largest absolute cosine with the
// ray direction (the first one on a tie); -1 without beads.
int find_bead_along_ray(const Point& origin, const Point& direction);

// Per frame of the view window: the picked beads or edges of the proximity map, when
// its highlight is on.
void draw_select_mode_overlay();
