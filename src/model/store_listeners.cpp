/*
 * Holds the hook slots and listener lists through which edits of the bead store reach other code,
 * and builds the maps that tell bead listeners what moved. An edit makes its old-to-new map with
 * one of the two builders and passes it to notify_bead_renumbering. Slots start out null, which
 * spread_hues_after_edit tests before it calls.
 */
#include "model/store_listeners.h"

using namespace model;

namespace model {
void (*after_edit_sequence)() = nullptr;
}  // namespace model

ListenerList<const BeadRenumbering&> bead_renumber_listeners;

void notify_bead_renumbering(const BeadRenumbering& old_to_new) { bead_renumber_listeners.call(old_to_new); }

BeadRenumbering renumbering_keeping_range(int old_count, int first, int count) {
    // With five old beads, first 1 and count 2, the map is -1, 0, 1, -1, -1.
    BeadRenumbering map(old_count > 0 ? old_count : 0, -1);
    for (int k = 0; k < count; k++)
        if (first + k >= 0 && first + k < old_count) map[first + k] = k;
    return map;
}

BeadRenumbering renumbering_deleting_range(int old_count, int first, int count) {
    BeadRenumbering map(old_count > 0 ? old_count : 0, -1);
    // With the same numbers the map is 0, -1, -1, 1, 2.
    for (int b = 0; b < old_count; b++) {
        if (b < first)
            map[b] = b;
        else if (b >= first + count)
            map[b] = b - count;
    }
    return map;
}

NamedRegistry<std::function<bool(int)>> bead_holders;

bool bead_is_held(int bead) {
    for (const auto& item : bead_holders.items())
        if (item.entry(bead)) return true;
    return false;
}

namespace model {
ListenerList<> undo_listeners;

void (*component_hue_spreader)() = nullptr;
}  // namespace model

void spread_hues_after_edit() {
    if (component_hue_spreader) component_hue_spreader();
}

namespace model {
int (*bead_removal_clearance)(int, int) = nullptr;

int (*refused_bead_moves)() = nullptr;
}  // namespace model
