// Field lines, as the knot drawer sees them.
#pragma once

// The layer of drawing-mode letter F.
void draw_field_lines();
