#include "model/store_room.h"

#include "core/output.h"
#include "model/bead_store.h"

using namespace model;

bool reserve_construction_space_wide(long long new_beads, long long new_components, bool replace) {
    const long long base_beads = replace ? 0 : bead_count;
    const long long base_components = replace ? 0 : component_count;
    if (new_beads < 0) {
        report_message("!too few new beads");
        return false;
    }
    if (new_components < 0) {
        report_message("!too few new components");
        return false;
    }
    // The factor two caps one construction: a store of 20000 slots grows at most to
    // just under 40000 + 1022 in one step.
    const long long beads = base_beads + new_beads;
    if (beads > bead_capacity) {
        if (beads >= 2LL * bead_capacity) {
            report_printf("!too many beads (%lld) to make construction", beads);
            return false;
        }
        if (!ensure_store_room((int)beads, 0)) return false;
    }
    const long long components = base_components + new_components;
    if (components < component_capacity) return true;
    if (components >= 2LL * component_capacity) {
        report_printf("!too many components (%lld) to make construction", components);
        return false;
    }
    // A need of exactly the capacity grows too, which ensure_store_room would not do.
    return allocate_components((int)components + 102) != 0;
}

bool reserve_construction_space(int new_beads, int new_components, bool replace) {
    return reserve_construction_space_wide(new_beads, new_components, replace);
}
