// Delaunay triangulation, as the knot drawer sees it.
#pragma once

// The triangulation of the bead positions (drawing-mode letter D).
void draw_delaunay_triangulation();
