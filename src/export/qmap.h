// Game-level maps, as the knot drawer sees them.
#pragma once

// The brush boxes (drawing-mode letter q) and the edge slope measurement (letter u,
// which draws nothing).
void draw_qmap_preview();
void measure_qmap_edge_slopes();
