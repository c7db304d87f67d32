#include "tangles/placed_tangle_frames.h"

std::vector<PlacedTangleFrame> placed_tangle_frames;
