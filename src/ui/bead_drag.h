// Bead dragging with the mouse, as the rest of the program sees it.
#pragma once

// The bead held by a mouse drag, -1 for none; renumbering the beads updates it.
extern int grabbed_bead;
