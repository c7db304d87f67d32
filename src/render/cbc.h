// Per-bead and per-component overrides, as the knot drawer sees them.
#pragma once

// 1 while the overrides replace the whole knot drawing.
extern int cbc_on;
// Draws the link with the overrides (instead of the knot drawer's layers).
void draw_bead_overrides();
