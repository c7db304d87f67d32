// Joining open components end to end, and closing an open component.
#pragma once

#include <vector>

// Joins the end beads a and b: two ends of one open component close it; ends of two open
// components make one component of them (the later one is moved next to the earlier one
// and components are reversed as needed so that a last bead meets a first bead; the
// joined component keeps the earlier one's record, the records behind it move down
// whole). Refusals, each leaving the link as it was: "!one or more bad values for bead
// numbers (%d and %d)", "!inappropriate selection of beads" (not an end bead), "!can only
// join open components". True when it joined.
bool join_components_at_beads(int a, int b);

// The `join` command: W1 W2 each a bead number or a component-end word (F, L or M and a
// component number), or first, last, closest; W1 all | fcall | lcall | clall | cfall
// repeat the automatic forms until a step joins nothing; grid and test join through the
// pots. The words are compared whole (an absent word is ""). value1 and value2 are
// their integer values.
void join_command(const char* word1, const char* word2, int value1, int value2);

// The joinable-end flags: per bead, 1 for an end bead of an open component with another
// open-component end bead closer than jthresh; bead_count entries.
void compute_joinable_ends(std::vector<char>& joinable);
