// The frames of the last template placement: one circle per placed tangle, in the
// order of placement. The PostScript pictures draw the tangle-holder circles from it.
#pragma once

#include <vector>

#include "model/vector.h"

struct PlacedTangleFrame {
    Point centre;         // the holder's centre; after the copy the centroid of its beads
    double scale = 1.0;   // radius of the placed tangle's circle
    Point u{}, v{}, w{};  // the holder's frame
    int bead_count = 0;   // beads counted for the centroid
};

namespace tangles {
// Empty until a template placement fills it.
extern std::vector<PlacedTangleFrame> placed_tangle_frames;
}  // namespace tangles

// No frames (reset).
void free_placed_tangle_frames();
