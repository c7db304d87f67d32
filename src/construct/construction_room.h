// Making room in the bead store before a construction appends to it.
#pragma once

// True when the store can take new_beads more beads and new_components more
// components (growing it when needed); false after a report. With replace the
// current counts are not added (the construction deletes everything first).
bool reserve_construction_space(int new_beads, int new_components, bool replace);
