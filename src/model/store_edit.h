// Structural edits of the current link: opening and closing components, removing
// nearly straight beads, deleting beads or components by several policies, keeping
// one component and splitting edges by inserting beads.
//
// Whole-component deletions and the even split go through a knot: scene_to_knot,
// change the knot, knot_to_scene. Edits that change many beads take an undo
// snapshot first. Every refused edit (bad word, bad index, no room) reports and
// leaves the store exactly as it was. Every edit that renumbers or deletes beads
// tells the renumber listeners (model/store_listeners.h).
#pragma once

#include <cstdint>

#include "model/vector.h"

// Back end of `close` (value 1) and `open` (value 0). option and second_word are
// the command's first two words, the numbers the integer values of its first
// three arguments: all | info | toggle | A to B | (list) | N | A B.
void set_components_closed(int value, const char* option, const char* second_word, int first_number,
                           int second_number, int third_number, int nargs);

// Removes nearly straight beads (angle above `angle` degrees); never two beads of
// consecutive index, never the ends of open components.
constexpr double kStraightBeadAngle = 179.9;
void collapse_straight_beads(double angle = kStraightBeadAngle);
// Removes every bead whose bead_marks entry is non-zero (a closed component that
// would keep fewer than three beads keeps all), moving every per-bead array.
void remove_marked_beads();

// Back end of `delete`: bead N | us-bead N | minaccel | downto N | rrobin | open |
// random | collapse [ANGLE] | all | last | component index. Writes nbeads and
// ncomps; returns the component count.
int delete_beads_by_policy(int which, int which2, const char* what, int nargs, double x);
// Index of the bead with the smallest force magnitude (first minimum), -1 with no
// beads; the magnitude goes to *magnitude when given.
int bead_with_least_force(double* magnitude = nullptr);
// Deletes every component (the link's name goes with them).
void delete_all_components();
// Deletes component `index` (out of range: nothing).
void delete_component(int index);
// Deletes every open component through the knot model (after an undo snapshot);
// "nothing to reap" without components.
void delete_open_components();
// Deletes every component whose selected bit is set (keep_selected 0) or clear
// (keep_selected non-zero).
void delete_selected_components(int keep_selected);
// Back end of `keep`: "!invalid parameter `%d" for a bad index; else every other
// component is dropped.
void keep_only_component(int index);

// Back end of `split`: redux N | stuck | cylinder B [N] | maxaccel [N] | smaxaccel
// [N] | UNIT (by length) | (every edge once). x is the real value of word.
void split_cylinders(const char* word, int second_number, int third_number, int nargs, double x);
// Replaces every edge by n equal pieces; n <= 1 reports.
void split_components_redux(int n);

// Marking steps of the splitter (marks in bead_marks).
void mark_edges_by_length(double unit);
void mark_stuck_edges();
void mark_beads_with_most_force(int n);
// Links n new beads (slots first_new ..) into the edge from a to b, interpolating
// positions, velocities and reciprocal masses.
void insert_beads_in_edge(int a, int b, int n, int first_new);

// Appends the open two-bead component a-b (default settings) when two bead slots and one
// component slot are free, without growing the store; the neighbour arrays are rebuilt
// and dirty is set. False, with nothing changed, when there is no room.
bool append_open_segment(const Point& a, const Point& b);
