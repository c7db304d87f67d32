// Refinement: more (or fewer) beads along the same shape.
#pragma once

#include "core/commands.h"

// Replaces every bead by `factor` beads on a cubic curve through the midpoints of its two
// edges (given false: the factor 2). A closed component of n beads gets n * factor beads,
// among them every old edge midpoint; an open one of n >= 3 beads (n - 2) * factor + 3 and
// keeps its end beads; an open two-bead component gets its midpoint, a one-bead one stays.
// "!refinement must be greater than 1" for a given factor below 2, "!not enough space to
// make refinement" when factor * bead_count reaches bead_capacity: the link unchanged.
void refine_by_factor(int factor, bool given);
// One component's share of refine_by_factor: writes its new beads into
// bead_scratch_vectors from *out on and advances *out.
void refine_component(int component, int factor, int* out);
// The `refine` command: nothing (factor 2), one integer (the factor), or the options
// equilateral [L], nbeads N | R | mult R | xK, merge [A], combine [D], bends, applied
// left to right to a copy of the link that replaces it at the end; any failing option
// leaves the link as it was.
void refine_command_worker(const CommandArgs& args);
