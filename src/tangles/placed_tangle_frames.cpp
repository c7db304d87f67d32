#include "tangles/placed_tangle_frames.h"

std::vector<PlacedTangleFrame> placed_tangle_frames;

void free_placed_tangle_frames() { std::vector<PlacedTangleFrame>().swap(placed_tangle_frames); }
