#include "tangles/tangle_holder_reset.h"

#include "core/parameters.h"
#include "tangles/tangle_holder_records.h"

// The orientation flags come with the holder records of the tangle subsystem.
void clear_tangle_holders() {
    tangle_holder_count = 0;
    prm::dirty = 1;
}
