// The ordered clean-up after a structural edit of the current link, and the followers
// of the bead numbering that live in layers without a seam of their own yet. The bead
// store (model/store_listeners.h) owns the seams; this file fills them.
#pragma once

#include "model/store_listeners.h"

// Every library's step of the after-edit clean-up, in its fixed order.
void run_after_edit_sequence();
// The bead held by a mouse drag follows the renumbering; a deleted bead is let go.
void follow_grabbed_bead(const BeadRenumbering& old_to_new);
// Installs run_after_edit_sequence as the store's after-edit sequence and adds
// follow_grabbed_bead to the renumber listeners.
void register_after_edit_commands();
