#include "physics/bead_removal.h"

// Placeholder bodies: the collision tests come with the relaxation code; until then every
// removal counts as clear.
int bead_removal_is_clear(int, int) { return 1; }
