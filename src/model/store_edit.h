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
#include <optional>

#include "core/commands.h"
#include "model/vector.h"

// Back end of `close` (closed) and `open`, read from the whole line:
// all | info | toggle | A to B | (list) | N | A B.
void set_components_closed(bool closed, const CommandArgs& line);
// Every component closed (or opened), as `close all` does.
void set_all_components_closed(bool closed);

// Removes nearly straight beads (angle above `angle` degrees); never two beads of
// consecutive index, never the ends of open components.
constexpr double kStraightBeadAngle = 179.9;
void collapse_straight_beads(double angle = kStraightBeadAngle);
// Removes every bead whose bead_marks entry is non-zero (a closed component that
// would keep fewer than three beads keeps all), moving every per-bead array.
void remove_marked_beads();

// What `delete` removes: bead N (unchecked_bead: "us-bead", without the clearance
// test) | minaccel | downto N | rrobin | open | random | collapse [ANGLE] | all | last |
// component N.
enum class DeletePolicy {
    bead,
    unchecked_bead,
    minaccel,
    downto,
    rrobin,
    open,
    random,
    collapse,
    all,
    last,
    component
};
// Deletes by the policy; number is the bead, the target count or the component (a bead
// policy without one reports "!missing bead number"), angle that of collapse. Writes
// nbeads and ncomps; returns the component count.
int delete_beads_by_policy(DeletePolicy policy, std::optional<int> number = std::nullopt,
                           std::optional<double> angle = std::nullopt);
// Back end of `delete WORD [N]`: the policy the line names (any other word: the
// component of word 1's number; no word: "needs an argument").
int delete_beads_from_line(const CommandArgs& line);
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

// How `split` chooses its edges: redux N | stuck | cylinder B [N] | maxaccel [N] |
// smaxaccel [N] | UNIT (by length) | (every edge once).
enum class SplitForm { redux, stuck, cylinder, most_force, most_force_if_stuck, by_length, every_edge };
// number: redux's pieces, the cylinder, or how many beads of most force (default 1);
// pieces: the new beads in the cylinder (default 1); length: the unit of by_length.
void split_cylinders(SplitForm form, std::optional<int> number = std::nullopt,
                     std::optional<int> pieces = std::nullopt, double length = 0.0);
// Back end of `split`, read from the whole line (a word naming no form: by the length
// of word 1 when it stands alone, else every edge).
void split_cylinders_from_line(const CommandArgs& line);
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
