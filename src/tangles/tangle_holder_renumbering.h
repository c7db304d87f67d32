// The tangle holders' part in the edits of the bead store: their bead numbers follow
// every renumbering, a held bead is not deleted, and `undo` drops every holder.
#pragma once

#include "model/store_listeners.h"

// Gives every holder the new numbers of its beads; a holder that loses a bead (or
// names a bead the old link did not have) is dropped, the others keep their order.
void follow_bead_renumbering(const BeadRenumbering& old_to_new);
// True when a holder in use holds the bead.
bool tangle_holders_hold(int bead);
// Adds the above (and clear_tangle_holders after `undo`) to the store's seams.
void install_tangle_holder_listeners();
