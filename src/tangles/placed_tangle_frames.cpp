/*
 * Holds the shared frame list; freeing swaps in an empty vector, releasing its storage too.
 */
#include "tangles/placed_tangle_frames.h"

using namespace tangles;

namespace tangles {
std::vector<PlacedTangleFrame> placed_tangle_frames;
}  // namespace tangles

void free_placed_tangle_frames() { std::vector<PlacedTangleFrame>().swap(placed_tangle_frames); }
