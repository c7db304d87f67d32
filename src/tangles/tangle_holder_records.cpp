/*
 * Keeps the shared table of holders and derives each holder's centre, radius and axes from its
 * four beads. Records are filled in elsewhere and then checked here; the frame is a snapshot, so
 * it has to be computed again once the beads have moved.
 */
#include "tangles/tangle_holder_records.h"

#include <cstdio>

#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/conversions.h"

using namespace tangles;

namespace tangles {
TangleHolder* tangle_holders = nullptr;
int tangle_holder_count = 0;
int tangle_holder_capacity = 0;
}  // namespace tangles

void ensure_tangle_holder_table() {
    if (tangle_holders) return;
    if (tangle_holder_capacity <= 0) tangle_holder_capacity = kStartingTangleHolders;
    // The parentheses zero the records, including the bead slots, which have no initial value of
    // their own.
    tangle_holders = new TangleHolder[static_cast<size_t>(tangle_holder_capacity)]();
}

// The count is not touched, so the caller must see that the holders in use fit the new table.
void replace_tangle_holder_table(TangleHolder* table, int capacity) {
    delete[] tangle_holders;
    tangle_holders = table;
    tangle_holder_capacity = capacity;
}

// The record is written only after all four beads have passed, so a refusal keeps its earlier
// frame and valid flag.
int check_tangle_holder(int h, bool new_holder) {
    if (!tangle_holders || h < 0 || h >= tangle_holder_capacity) return 0;
    TangleHolder& t = tangle_holders[h];
    Point centre{0, 0, 0};
    for (int k = 0; k < 4; k++) {
        const int b = t.beads[k];
        if (b < 0 || b >= model::bead_count) {
            print_printf("bad bead number (bead [%d] = %d)\n", k, b);
            // a holder being made is refused alone; a bad holder among those in use
            // drops them all
            if (!new_holder) tangle_holder_count = 0;
            return 0;
        }
        const int c = find_component_of_bead(b);
        const Component& comp = model::component_table[c];
        if (comp.closed || (b != comp.first_bead && b != comp.last_bead)) {
            std::printf("comp = %d, first = %d, last = %d, thp->bead [%d] = %d\n", c, comp.first_bead,
                        comp.last_bead, k, b);
            std::fflush(stdout);
            report_message("!all beads must be at the end point of an open component");
            return 0;
        }
        point_add(centre, centre, model::bead_positions[b]);
    }
    point_scale(centre, centre, 0.25);
    t.centre = centre;
    Point a, b;
    point_subtract(a, model::bead_positions[t.beads[0]], centre);
    point_subtract(b, model::bead_positions[t.beads[1]], centre);
    t.radius = (point_length(a) + point_length(b)) * 0.5;
    Point ua = a, ub = b;
    point_unit(ua, a);
    point_unit(ub, b);
    Point w;
    if (t.left_handed)
        point_cross(w, ub, ua);
    else
        point_cross(w, ua, ub);
    point_unit(t.w, w);
    // v halves the angle between the directions to beads 0 and 1, and w is normal to both. For
    // (-1, 1, 0) and (1, 1, 0) about the origin, v is (0, 1, 0), w is (0, 0, -1) and u is (-1, 0,
    // 0); left-handed, only w flips.
    Point v;
    point_add(v, ua, ub);
    point_unit(t.v, v);
    if (t.left_handed)
        point_cross(t.u, t.w, t.v);
    else
        point_cross(t.u, t.v, t.w);
    t.valid = 1;
    prm::dirty = 1;
    return 1;
}

int check_tangle_holders(int all) {
    if (tangle_holder_count <= 0) return 0;
    for (int h = 0; h < tangle_holder_count; h++) {
        if (!all && tangle_holders[h].valid) continue;
        if (!check_tangle_holder(h)) return 0;
    }
    return tangle_holder_count;
}

// The table stays allocated for reuse.
void reset_tangle_holders() { tangle_holder_count = 0; }
