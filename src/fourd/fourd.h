// Four-dimensional knots, as the knot drawer and the redraw check see them.
#pragma once

#include "render/drawing_state.h"

namespace fourd {
// Set when a spun surface was loaded from a file (the knot drawer then draws even
// without beads).
extern int spin_surface_from_file;
}  // namespace fourd
// The projection mode from four to three dimensions and the four-dimensional drawing
// bits are drawing settings: projection_4d_mode and drawing_bits_4d, with the redraw
// check that compares them (render/drawing_state.h).
// The scene of drawing-mode letter h.
void draw_4d_scene();
