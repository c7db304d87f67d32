// Making room in the bead store for an edit or a construction that appends beads or
// components, with the messages of a construction that asks for too much.
#pragma once

// True when the store can take new_beads more beads and new_components more
// components (growing it when needed); false after a report. With replace the
// current counts are not added (the construction deletes everything first).
// Negative counts: "!too few new beads" / "!too few new components". A need of at
// least twice the present capacity: "!too many beads (%d) to make construction" or
// the same for components. Growth keeps the current link; a refusal on components
// may leave a bead store that has already grown.
bool reserve_construction_space(int new_beads, int new_components, bool replace);
// The same for counts computed in 64 bits (a construction whose size formula can
// exceed the int range); the reports show the full count.
bool reserve_construction_space_wide(long long new_beads, long long new_components, bool replace);
