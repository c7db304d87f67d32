/*
 * Empties the holder table by resetting its count; the records themselves stay allocated for later
 * use.
 */
#include "tangles/tangle_holder_reset.h"

#include "core/parameters.h"
#include "tangles/tangle_holder_records.h"

using namespace tangles;

void clear_tangle_holders() {
    tangle_holder_count = 0;
    if (tangle_holders)
        for (int h = 0; h < tangle_holder_capacity; h++) tangle_holders[h].left_handed = 0;
    prm::dirty = 1;
}
