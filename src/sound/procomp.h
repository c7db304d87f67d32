// The biofeedback-device simulator, as the rest of the program sees it.
#pragma once

// Non-zero while the simulator is enabled.
extern int query_procomp;
// Maps the simulator's channels onto `twist`, `cyl-rad` and `hstart` (at frame start).
void set_parameters_ProComp();
