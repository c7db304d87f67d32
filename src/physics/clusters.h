// Bead clusters: beads glued into one point that move together in relaxation.
//
// The store's bead_flags hold one signed byte per bead: 0 an ordinary bead, k > 0 a
// member of cluster k, -k a neighbour (along its component) of a member of cluster k.
// cluster_count clusters are in use, ids 1..cluster_count, at most kMaxClusters. The
// relaxation step moves members with cluster_move (physics/relaxation_state.h).
#pragma once

#include <optional>

#include "core/commands.h"

constexpr int kMaxClusters = 127;

// The `glue` command, read from the whole line: fix (a prefix of "fixclusters" of three
// letters or more), auto THRESHOLD, list, initialize, show, or two bead words for
// glue_beads.
void glue_command_worker(const CommandArgs& line);

// A word of the letter F, L or M (either case) directly followed by a component number
// names the first, last or middle bead of that component: *out becomes that bead. Any
// other word leaves *out as it is. False after "!bad value (%d) for component number"
// when the component does not exist.
bool parse_component_end_bead(int* out, const char* word);

// Glues beads i and j (a negative number: a random bead); without j it is refused. A
// refusal is reported when `verbose` is set and changes nothing; false then.
bool glue_beads(int i, std::optional<int> j);
// Forgets every cluster (`glue initialize`).
void clear_clusters();

// Glues every pair of open-component ends closer than the threshold (the text's
// number), printing the glue command of each and the count.
void glue_ends_auto(const char* threshold_text);

// The predecessor and successor of the bead (not beyond the ends of an open component)
// get the flag `flag` (a cluster's neighbour mark, -k).
void mark_cluster_neighbours(int bead, int flag);

// Lists every bead with a non-zero flag, four to a line.
void show_clusters();

// Moves every member of each cluster onto its lowest-numbered member.
void fix_clusters();
