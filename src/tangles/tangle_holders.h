// Tangle holders: the `tholder,thold` command with its sub-words, the table's growth,
// the cube of six holders and the rational-knot zoo's loader.
#pragma once

// Makes n tangle-holder records: above 4444 "!absurd number (%d) of tangle holders
// requested"; not above the present capacity "maximum number of tangle holders is
// %d\n" (nothing changes). The holders in use are kept.
void allocate_tangle_holders(int n);
// Loads the knot of the fraction p/q written in parentheses in the word.
void load_knot_by_fraction(const char* word);

// The first or last bead of a component from "f3" or "l0"; false after a report.
bool parse_end_point(const char* word, int& bead);
// Exchanges holders i and j (both in use).
void swap_tangle_holders(int i, int j);
// Moves each holder's slot beads onto its circle (r > 0 also sets the radius).
void embed_holder_beads(double r);
// Twelve open components of n beads and six holders on the faces of a cube at distance
// d with radius r; kind says how many of n, d, r were given.
void build_holder_cube(int n, int kind, double d, double r);
// "!tangle holders %d and %d overlap" for the first pair too close, else "tangle
// holders check out\n".
void check_holder_overlap();
