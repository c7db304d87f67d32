// Materials and the knot drawer's layers.
#pragma once

// Bit set of the knot drawing layers; 1 (the smooth tube alone) at start and after
// `reset`.
extern unsigned int knot_drawing_mode;
