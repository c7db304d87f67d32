// The tangle holders' records as the rest of the program sees them: each holds four
// beads, the ends of open components, and a frame computed from them.
#pragma once

#include "model/vector.h"

struct TangleHolder {
    int beads[4];         // bead indices of slots 0..3
    int left_handed = 0;  // non-zero: the frame is left-handed
    int valid = 0;        // 1 once the holder check succeeded for this record
    double radius = 0;    // mean distance of the beads of slots 0 and 1 from the centre
    double mass = 0;      // 1.0 when made
    Point centre{};       // mean of the four bead positions
    Point u{}, v{}, w{};  // the holder's frame
};

namespace tangles {
// The holders in use are the first tangle_holder_count entries of tangle_holders,
// an array of tangle_holder_capacity records (102 until the table is grown).
extern TangleHolder* tangle_holders;
extern int tangle_holder_count;
extern int tangle_holder_capacity;
}  // namespace tangles

// Records of the table made at start-up.
constexpr int kStartingTangleHolders = 102;
// Allocates the table of tangle_holder_capacity zero-filled records (102 when no
// capacity was set) when there is none.
void ensure_tangle_holder_table();
// The table becomes `table` (capacity records, owned from now on); the old one is freed.
void replace_tangle_holder_table(TangleHolder* table, int capacity);

// Validates the four slots of holder h (each an end bead of an open component) and
// computes its centre, radius and frame; 1 on success. A bead number outside the link
// prints "bad bead number (bead [%d] = %d)\n" and drops every holder; a bead that is
// not an open end reports "!all beads must be at the end point of an open component".
// new_holder: the holder is being made, and a bad bead number refuses it alone.
int check_tangle_holder(int h, bool new_holder = false);
// all non-zero: checks holders 0, 1, ... ; zero: only those not yet valid. Stops at
// the first failure (result 0); else tangle_holder_count. No holders: 0.
int check_tangle_holders(int all);

// No tangle holders.
void reset_tangle_holders();
