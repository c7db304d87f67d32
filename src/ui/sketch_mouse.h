// The mouse of sketch mode (interaction modes 2 and 21): with Ctrl a drag pans the
// view, with Alt it zooms about the press point, with Shift+Ctrl it moves the whole
// link, with Shift+Alt it stretches it; a plain press puts the pen down and a drag
// places a bead about every `sketch threshold' pixels.
#pragma once

#include "model/vector.h"

namespace ui {
// The sketch code's own entry points, filled by it (null: a press places nothing and
// the plane point is the window centre's).
// Places a bead under window point (x, y) and gives the new over flag.
extern int (*sketch_bead_adder)(int over, int x, int y);
// The point under window point (x, y) on the plane at that depth (z) of model space.
extern bool (*sketch_plane_point)(int x, int y, double depth, Point& out);
// Pixels between placed beads (42).
extern int sketch_threshold;
}  // namespace ui

void sketch_mouse(int button, int state, int x, int y);
void sketch_motion(int x, int y);
