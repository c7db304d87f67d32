// The frames of the last template placement: one circle per placed tangle, in the
// order of placement. The PostScript pictures draw the tangle-holder circles from it.
#pragma once

#include <vector>

#include "model/vector.h"

struct PlacedTangleFrame {
    Point centre;        // centre of the placed tangle (x and y are drawn)
    double scale = 1.0;  // radius of the placed tangle's circle
};

// Empty until a template placement fills it.
extern std::vector<PlacedTangleFrame> placed_tangle_frames;
