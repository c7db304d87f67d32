// The whole store as one component.
#pragma once

// Makes the beads in use one component, 0 .. bead_count - 1 (the first component's
// record kept, its closed flag too; a closed one when there was none), and rebuilds the
// neighbours; without beads, no component.
void make_beads_one_component();
