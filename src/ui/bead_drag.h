// Bead dragging with the mouse, as the rest of the program sees it. The dragged and
// the pulled bead are the force terms' inputs (physics/force_inputs.h).
#pragma once

#include "physics/force_inputs.h"

// The relax-mode mouse handlers call this on a press and on every motion while a
// button is down: chooses the pulled bead and the pull vector from the window point.
void set_pull_force_from_mouse(int x, int y);
