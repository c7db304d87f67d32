// The filled projection of the closed components (drawing-mode letter E), as the knot
// drawer sees it.
#pragma once

void draw_filled_projection();
