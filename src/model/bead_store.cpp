#include "model/bead_store.h"

#include "core/parameters.h"

// Start-up sizes the store; the per-bead arrays come with the knot data model.
int bead_count = 0;
int component_count = 0;
int bead_capacity = 0;
int component_capacity = 0;

int allocate_beads(int n, int) {
    if (n > bead_capacity) bead_capacity = n;
    return 1;
}

int allocate_components(int n, int) {
    if (n + 2 > component_capacity) component_capacity = n + 2;
    return 1;
}
