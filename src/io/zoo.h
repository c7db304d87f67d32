// The zoo of knots shown in a grid, as the rest of the program sees it.
#pragma once

// A knot chosen in the zoo also shows its name as the first overlay string.
extern int zoo_name_overlay;
// Each zoo cell is drawn clipped to its own rectangle.
extern int zoo_cell_scissor;
