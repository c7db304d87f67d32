// Cutting edges out of the link and reaping whole components, through the edit
// workspace (a knot beside the link that replaces it when something changed).
#pragma once

#include "core/commands.h"

namespace construct {
// The region test of the `cut` options: 0 "in | inside", 1 "out | outside", 2 "span |
// spanning", 3 "spin", 4 "spout". Kept between commands; 0 after every reset.
extern int cut_mode;
}  // namespace construct

// The `cut` command: the options (whole words) mark edges, and every marked edge is cut
// at the end (a closed component opens there, an open one splits); the link changes
// only when an edge was cut. A bad or missing number or an unknown word ends it with
// nothing cut.
void cut_command_worker(const CommandArgs& args);
// Which components `reap` removes: all of them, the open or the closed ones, or those
// of more or of fewer beads than a size.
enum class ReapWhich { all, open, closed, larger_than, smaller_than };
// Removes the components chosen, after an undo snapshot; "nothing to reap" without
// components.
void reap_components(ReapWhich which, int size = 0);
// Opens a closed component at the edge after the bead, or splits an open one there
// (the new piece takes the component's settings, with an empty name, and the records
// behind move up whole); pieces of one bead are reaped afterwards. "!bad bead number
// (%d)", "!component already open at that point" at an open component's last bead;
// each changes nothing.
void cut_component_at_bead(int bead);
