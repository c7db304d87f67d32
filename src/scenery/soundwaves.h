// Sound-wave rings, as the knot drawer sees them.
#pragma once

// The layer of drawing-mode letter w.
void draw_soundwaves();
