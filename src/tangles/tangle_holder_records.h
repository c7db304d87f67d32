// The tangle holders' records as the bead store sees them: each holds four beads.
#pragma once

struct TangleHolder {
    int beads[4];  // bead indices of the four beads the holder holds
};

// The holders in use are the first tangle_holder_count entries of tangle_holders.
extern TangleHolder* tangle_holders;
extern int tangle_holder_count;
