// Sketch mode, as the rest of the program sees it.
#pragma once

// Set while the user is drawing a sketch in the view window (the bead layer then
// enlarges beads above the plane z = 0 and shrinks those below it).
extern int sketch_in_progress;
