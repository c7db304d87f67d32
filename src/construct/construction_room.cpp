#include "construct/construction_room.h"

#include "core/output.h"
#include "model/bead_store.h"

bool reserve_construction_space(int new_beads, int new_components, bool replace) {
    const int base_beads = replace ? 0 : bead_count;
    const int base_components = replace ? 0 : component_count;
    if (new_beads < 0) {
        report_message("!too few new beads");
        return false;
    }
    if (new_components < 0) {
        report_message("!too few new components");
        return false;
    }
    const long long beads = (long long)base_beads + new_beads;
    if (beads > bead_capacity) {
        if (beads >= 2LL * bead_capacity) {
            report_formatted_int("!too many beads (%d) to make construction", (int)beads);
            return false;
        }
        if (!allocate_beads((int)beads + 1022, 1)) return false;
    }
    const long long components = (long long)base_components + new_components;
    if (components < component_capacity) return true;
    if (components >= 2LL * component_capacity) {
        report_formatted_int("!too many components (%d) to make construction", (int)components);
        return false;
    }
    return allocate_components((int)components + 102, 1) != 0;
}
