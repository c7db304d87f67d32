/*
 * Keeps the holders consistent when beads are renumbered or removed, through listeners that must
 * be installed once. A holder that loses any of its four beads is dropped, and the rest close up
 * in order.
 */
#include "tangles/tangle_holder_renumbering.h"

#include "tangles/tangle_holder_records.h"
#include "tangles/tangle_holder_reset.h"

using namespace tangles;

void follow_bead_renumbering(const BeadRenumbering& old_to_new) {
    int kept = 0;
    for (int h = 0; h < tangle_holder_count; h++) {
        TangleHolder& holder = tangle_holders[h];
        bool whole = true;
        for (int& bead : holder.beads) {
            const int now = bead >= 0 && bead < (int)old_to_new.size() ? old_to_new[bead] : -1;
            if (now < 0)
                whole = false;
            else
                bead = now;
        }
        if (!whole) continue;
        // kept is at most h, so no unread holder is overwritten. If the second of three is
        // dropped, the third moves to index 1 and the count becomes 2.
        if (kept != h) tangle_holders[kept] = holder;
        kept++;
    }
    tangle_holder_count = kept;
}

bool tangle_holders_hold(int bead) {
    for (int h = 0; h < tangle_holder_count; h++)
        for (int b : tangle_holders[h].beads)
            if (b == bead) return true;
    return false;
}

void install_tangle_holder_listeners() {
    bead_renumber_listeners.enter("tangle holders", follow_bead_renumbering);
    bead_holders.enter("tangle holders", tangle_holders_hold);
    model::undo_listeners.enter("tangle holders", clear_tangle_holders);
}
