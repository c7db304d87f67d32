// Nearest-neighbour tours: reordering the beads of the whole link greedily.
#pragma once

// Bead 0 stays; bead k becomes the old position nearest to the position placed at k - 1
// among those not yet placed (ties to the lowest old bead number). The component
// records stay as they are. "need more beads" with 5 beads or fewer.
void nearest_neighbour_tour();
