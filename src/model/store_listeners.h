// The seams through which the bead store reaches the code of the layers above it.
// The store owns them; each owner of a step fills its slot or adds its listener at
// start-up, from its registration function. An empty slot leaves the store with its
// own behaviour, so the model works (and is tested) alone.
#pragma once

#include <functional>
#include <vector>

#include "core/registry.h"

// ---------------------------------------------------------------------------
// After an edit

namespace model {
// The ordered clean-up that every structural edit ends with (reset_after_edit). The
// installed sequence runs the steps of every library in their fixed order, the
// model's own steps (run_model_after_edit_steps) among them; null runs the model's
// steps alone.
extern void (*after_edit_sequence)();
}  // namespace model

// ---------------------------------------------------------------------------
// Renumbering

// The old-to-new bead map of an edit that renumbers the beads: entry b is the index,
// after the edit, of the bead that had index b before it, or -1 when the edit
// deleted that bead. The map has one entry per bead before the edit (its size is the
// old bead count); beads the edit added have no entry. A bead index at or beyond the
// map's size names no bead of the old link.
using BeadRenumbering = std::vector<int>;

// Called, in registration order, after every edit that renumbers or deletes beads:
// delete (one bead, components, all, open components), keep, split (every form),
// collapse and the other removals of marked beads, montonize. The store is
// consistent again when they run. Holders of bead indices register here.
extern ListenerList<const BeadRenumbering&> bead_renumber_listeners;
void notify_bead_renumbering(const BeadRenumbering& old_to_new);

// The renumbering of an edit that keeps the beads [first, first + count) of an old
// link of old_count beads, in order from 0, and deletes every other one.
BeadRenumbering renumbering_keeping_range(int old_count, int first, int count);
// The renumbering of an edit that deletes the beads [first, first + count) and moves
// the beads behind them down.
BeadRenumbering renumbering_deleting_range(int old_count, int first, int count);

// ---------------------------------------------------------------------------
// Other seams of the store's edits

// Asked before one bead is deleted: an entry that answers true for the bead holds it,
// and the deletion is refused. Entries are named by their owner.
extern NamedRegistry<std::function<bool(int bead)>> bead_holders;
bool bead_is_held(int bead);

namespace model {
// Called after `undo` has put a snapshot back as the current link.
extern ListenerList<> undo_listeners;

// Spreads the hues over the components after an edit that changed the component
// list (whole-component deletions, snapshot restores). Null: the colours stay.
extern void (*component_hue_spreader)();
}  // namespace model
void spread_hues_after_edit();

namespace model {
// Clearance test for deleting interior bead b of component c: 1 when the bead may go
// (it may be left moved towards the midpoint of its neighbours). Null: every bead may go.
extern int (*bead_removal_clearance)(int bead, int component);

// Bead moves refused by the collision test in the current relaxation step, as the
// splitter's `stuck` and `smaxaccel` forms need it. Null: none.
extern int (*refused_bead_moves)();
}  // namespace model
