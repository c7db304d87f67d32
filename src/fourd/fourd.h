// Four-dimensional knots, as the knot drawer and the redraw check see them.
#pragma once

// Set when a spun surface was loaded from a file (the knot drawer then draws even
// without beads).
extern int spin_surface_from_file;
// The projection mode from four to three dimensions and the four-dimensional drawing
// bits (compared by the redraw check).
extern int projection_4d_mode;
extern int drawing_bits_4d;
// The scene of drawing-mode letter h.
void draw_4d_scene();
