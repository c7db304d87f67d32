// The bead and component store of the current link.
//
// Layout: parallel per-bead arrays of one common capacity (bead_capacity + 5
// entries each; the entry at index bead_capacity serves the mouse drag target)
// and one table of Component records (component_capacity usable records, two
// spare ones behind them). Components occupy consecutive bead ranges in
// component order: component 0 starts at bead 0 and each one starts right after
// the previous one ends; bead_count is the end of the last range.
//
// Inside a component bead_prev/bead_next always wrap from the last bead to the
// first, open or closed; the closed flag alone says whether the closing edge
// exists. Edge j runs from bead j to bead_next[j]; an open component has no edge
// starting at its last bead.
//
// Growing or renumbering the store may replace the arrays: never keep a pointer
// into them across a call that can grow (allocate_*, grow_*, ensure_store_room,
// knot_to_scene, constructions) or renumber (montonize).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/vector.h"

// ---------------------------------------------------------------------------
// Component records

constexpr int32_t kComponentSelected = 1;  // bit 0 of Component::flags
constexpr int32_t kComponentHidden = 2;    // bit 1 of Component::flags
constexpr int kComponentNameLength = 20;   // characters of a name, NUL not counted
constexpr int kDrawModesSize = 8;          // bytes of draw_modes, NUL included

// Characters of a tube cross-section name, NUL not counted.
constexpr int kCrossSectionNameLength = 8;

struct Component {
    int32_t first_bead;               // first bead of the range
    int32_t last_bead;                // last bead (first_bead <= last_bead)
    int32_t closed;                   // 1 closed, 0 open
    int32_t flags;                    // kComponentSelected | kComponentHidden
    char draw_modes[kDrawModesSize];  // drawing letters B, b, c, s, x (NUL-terminated)
    double texture_repeat_around;
    double texture_repeat_along;
    double twist;                         // own tube twist (used while the parameter itw is set)
    double cyl_rad;                       // own tube radius (used while per-component radii are on)
    double rgb[3];                        // red, green, blue
    int32_t ncur;                         // tube rings per bead segment
    int32_t nseg;                         // sides of the tube cross-section
    char name[kComponentNameLength + 1];  // empty: unnamed
    // Name of the tube mesh cross-section; empty: a circle of nseg sides.
    char cross_section[kCrossSectionNameLength + 1];
};

// Gives a record the defaults of a fresh table slot: twist 0, tube radius 0.9,
// ncur 3, nseg 12, everything else zero or empty. A component that did not come
// from the store (a filament built elsewhere) gets these.
void set_component_defaults(Component& c);
Component default_component();

// Copies what travels with a component when it moves to another table slot:
// every field except the bead range (first_bead, last_bead).
void copy_component_settings(Component& to, const Component& from);

// Stores a name, cut to kComponentNameLength characters.
void set_component_name(Component& c, const char* name);

// ---------------------------------------------------------------------------
// Store state (one instance)

namespace model {
extern int bead_count;          // beads in use: 0 .. bead_count - 1
extern int component_count;     // components in use: 0 .. component_count - 1
extern int bead_capacity;       // bead slots (20000 after start-up)
extern int component_capacity;  // requested component count + 2 (1024 after start-up)

extern Point* bead_positions;
extern Point* bead_velocities;
extern Point* bead_forces;           // force accumulator of the relaxation
extern Point* bead_scratch_vectors;  // scratch positions (refinement, mangle, drags, ...)
extern double* bead_rmass;           // reciprocal masses (1.0 after reset_after_edit)
extern int32_t* bead_prev;
extern int32_t* bead_next;
// One int per bead for the editing operations: non-zero = the bead goes
// (collapse, removal); for splitting the number of beads to insert into edge j.
extern int32_t* bead_marks;
// Cluster byte per bead (non-zero: the bead belongs to a cluster); owned by the
// cluster code, null until allocate_cluster_array. bead_capacity entries.
extern int8_t* bead_flags;
extern Component* component_table;
// Number of bead clusters (their per-bead bytes are bead_flags); `delete all` clears it.
extern int cluster_count;

// Graph-mode edge storage (model/graph_store.h has its functions): representation 1
// is the packed adjacency triangle, sized by the graph's vertex count; 2 the adjacency
// lists (ten entries per bead slot, 0xffff = empty), grown with the bead arrays while
// graph_mode is set. Both are kept; the representation says which one is in use.
extern int graph_representation;
extern uint16_t* graph_adjacency_matrix;
extern uint16_t* graph_adjacency_list;
}  // namespace model

// Bytes of store per bead as the memory report counts them (four Points, one
// double, two int32).
constexpr long long kStoreBytesPerBead = 112;

// ---------------------------------------------------------------------------
// Allocation and growth
//
// All growth goes through one operation, which copies every per-bead array and
// the component records into larger arrays, so the link survives; when memory
// cannot be had it reports and leaves the old store as it was. The store never
// shrinks.

// `allocate` semantics: no n (or 0) prints "current maximum number of beads is
// %d\n"; n <= bead_capacity does nothing; else grows to n bead slots.
// Returns 1 when the store holds at least n slots afterwards (or only printed), 0
// after "!can't get memory for %d beads".
int allocate_beads(std::optional<int> n);
// The same for the component table: n requested records, component_capacity n + 2;
// no n (or 0) prints "Current maximum number of components is %d.\n".
int allocate_components(std::optional<int> n);
// What the `allocate` command grows.
enum class AllocateWhat { beads, components };
// Back end of the `allocate` command: `allocate [beads|comps] [N]`.
// Largest capacities whose arrays can be sized in memory at all: growth beyond them
// is refused ("!can't get memory for N beads"), and so are files that need more.
constexpr int kLargestBeadCapacity = 100000000;
constexpr int kLargestComponentCapacity = 10000000;
void allocate_command_backend(AllocateWhat what, std::optional<int> n);
// Releases bead_flags and allocates bead_capacity zeroed bytes; 1 on success,
// else "!Can't get memory for cluster array." and 0.
int allocate_cluster_array();
// Makes room for a total of `beads` beads and `components` components, growing
// to that need + 1022 beads and need + 102 components when short (no further than
// the largest capacities when the need itself fits in them). False after a report
// when memory could not be had (the store is then unchanged).
bool ensure_store_room(int beads, int components);
// The bead capacity ensure_store_room leaves for a need of `beads` beads: the present
// one when it is enough, else the grown one.
int bead_capacity_for(long long beads);

// "%.0f kilobytes" up to 999999 bytes, "%.2f megabytes" up to 9999999, "%.1f
// megabytes" up to 99999999, else "%.0f megabytes"; buffer of at least
// kMemorySizeTextSize bytes.
constexpr size_t kMemorySizeTextSize = 48;
void format_memory_size(char* buffer, long long bytes);

// Releases every array (tests and shutdown); the store is then empty with no
// capacity, and the next allocation counts as the first of the run again.
void release_store();

// ---------------------------------------------------------------------------
// After an edit

// The clean-up every structural edit ends with: the installed after-edit sequence
// (model/store_listeners.h), which clears the derived state of every library, or the
// model's own steps alone when none is installed.
void reset_after_edit();
// The model's steps of the clean-up, in their order: forget_knot_fraction
// (model/current_link.h), settle_store_after_edit, write_store_mirrors,
// reset_bead_masses_after_edit.
void run_model_after_edit_steps();
// Velocities and forces zeroed when zvareset is on (and there are beads); dirty and
// locdirty raised.
void settle_store_after_edit();
// Reciprocal masses back to 1.0 unless a file has just supplied them
// (reset_bead_masses_flag 0), which keeps them once; the flag is set again.
void reset_bead_masses_after_edit();
namespace model {
// 1 unless a file just supplied reciprocal masses; reset_bead_masses_after_edit then
// keeps them once and sets the flag again.
extern unsigned char reset_bead_masses_flag;
}  // namespace model
// A file supplied the reciprocal masses: the next reset_bead_masses_after_edit keeps them.
void keep_loaded_bead_masses();
void zero_velocities_and_forces();
// prev/next of every component (then nbeads and ncomps written).
void rebuild_neighbour_arrays();
// prev/next of component c only (no mirror update).
void rebuild_component_neighbours(int c);
// Writes the parameters nbeads and ncomps from the counts.
void write_store_mirrors();

// ---------------------------------------------------------------------------
// Moving bead slots (every per-bead array moves together)

// Removes bead b (0 <= b < bead_count): every per-bead array moves down one slot
// behind it, its component loses one bead (a component left with no bead is
// removed with its record), later components shift down, bead_count drops, the
// neighbour arrays are rebuilt. No checks, no snapshot, no flags: callers
// (delete_bead) decide whether the bead may go. The renumber listeners are told.
void remove_bead_slot(int b);
// Removes every bead b whose remove[b] is non-zero (bead_count entries), keeping
// the others in order and moving every per-bead array together; each component
// keeps its surviving beads (a component left with none is removed with its
// record), bead_count drops, the neighbour arrays are rebuilt and the renumber
// listeners are told. remove may be bead_marks itself.
void compact_beads(const int32_t* remove);

// Where a bead's per-bead data (everything but its position and neighbours) comes
// from after an edit that rebuilt the positions from a knot: old slot a, blended
// as (1 - t)·a + t·b with old slot b for velocities and reciprocal masses (forces
// only when t is 0); a < 0 gives the data of a fresh bead (zero vectors, reciprocal
// mass 1, no cluster). One entry per bead of the new numbering (bead_count).
struct BeadDataSource {
    int a;
    int b;
    double t;
};
void carry_bead_data(const std::vector<BeadDataSource>& sources);

// ---------------------------------------------------------------------------
// Queries

bool all_components_closed();
// True for the first or last bead of an open component.
bool bead_is_open_end(int b);
// component_count - 1 for a prefix of "last", component_count - 2 for a prefix of
// "ntlast", else value.
int component_index_from_word(const char* word, int value);
// Bead that starts the longest edge (first maximum in bead order); -1 when there
// are no edges.
int longest_edge();
inline int component_bead_count(int c) {
    return model::component_table[c].last_bead - model::component_table[c].first_bead + 1;
}
// Index of the last edge start of component c (its last bead when closed, the bead
// before it when open); below first_bead when the component has no edge.
inline int last_edge_start(int c) {
    const Component& k = model::component_table[c];
    return k.closed ? k.last_bead : k.last_bead - 1;
}

// Checks the invariants: counts within capacity, consecutive ranges from 0 to
// bead_count, prev/next wrapping inside each component, closed flags 0 or 1,
// names and drawing letters terminated. On failure writes what is wrong to
// *problem (when given) and returns false.
bool store_is_consistent(std::string* problem = nullptr);

// ---------------------------------------------------------------------------
// Iterators: components in index order, inside a component edge starts in
// increasing order. Callbacks get bead and component indices.

// fn(j, c) for every edge.
template <class F>
inline void for_each_edge(F&& fn) {
    for (int c = 0; c < model::component_count; c++) {
        const int first = model::component_table[c].first_bead, last = last_edge_start(c);
        for (int j = first; j <= last; j++) fn(j, c);
    }
}

// acc = fn(j, c, bead_next[j], c, acc) over every edge; returns the final acc.
template <class F>
inline double sum_over_edges(F&& fn, double acc) {
    for (int c = 0; c < model::component_count; c++) {
        const int first = model::component_table[c].first_bead, last = last_edge_start(c);
        for (int j = first; j <= last; j++) acc = fn(j, c, model::bead_next[j], c, acc);
    }
    return acc;
}

// Non-adjacent edge pairs inside component c: for each edge start j the partners
// run from bead_next[bead_next[j]] to the last edge start, only with j < k; when j
// is the first bead of a closed component the range stops one edge earlier, so the
// first and last edges (which share a bead) are never paired. Only components of
// 4 or more beads.
template <class F>
inline void for_each_edge_pair_in_component(int c, F&& fn) {
    const Component& comp = model::component_table[c];
    if (comp.last_bead - comp.first_bead <= 2) return;
    const int last = last_edge_start(c);
    for (int j = comp.first_bead; j <= last; j++) {
        const int start = model::bead_next[model::bead_next[j]];
        if (start <= j) continue;
        const int stop = (model::bead_prev[j] == last) ? last - 1 : last;
        for (int k = start; k <= stop; k++) fn(j, c, k, c);
    }
}

// fn(j, c1, k, c2) for every edge of c1 against every edge of c2.
template <class F>
inline void for_each_edge_pair_between(int c1, int c2, F&& fn) {
    const int f1 = model::component_table[c1].first_bead, l1 = last_edge_start(c1);
    const int f2 = model::component_table[c2].first_bead, l2 = last_edge_start(c2);
    for (int j = f1; j <= l1; j++)
        for (int k = f2; k <= l2; k++) fn(j, c1, k, c2);
}

// fn(j, c1, k, c2) for every unordered pair of non-adjacent edges: inside each
// component, then between every two components (the lower component's edge first).
template <class F>
inline void for_each_edge_pair(F&& fn) {
    for (int c1 = 0; c1 < model::component_count; c1++) {
        for_each_edge_pair_in_component(c1, fn);
        for (int c2 = c1 + 1; c2 < model::component_count; c2++) for_each_edge_pair_between(c1, c2, fn);
    }
}

// Every edge of the last component against every edge of each earlier one:
// fn(j in last, last, k, c). Nothing with fewer than 2 components.
template <class F>
inline void for_each_edge_pair_with_last(F&& fn) {
    if (model::component_count < 2) return;
    const int last = model::component_count - 1;
    for (int c = 0; c < last; c++) {
        const int f2 = model::component_table[c].first_bead, l2 = last_edge_start(c);
        const int f1 = model::component_table[last].first_bead, l1 = last_edge_start(last);
        for (int j = f1; j <= l1; j++)
            for (int k = f2; k <= l2; k++) fn(j, last, k, c);
    }
}

// Bounding box of all beads of component c (largest corner, smallest corner).
void component_bounding_box(int c, Point& max_corner, Point& min_corner);

// For every pair c1 < c2 whose bounding boxes overlap (tolerance 1e-5), every edge
// of c1 against every edge of c2.
template <class F>
inline void for_each_edge_pair_near_components(F&& fn) {
    if (model::component_count < 2) return;
    std::vector<Point> hi(model::component_count), lo(model::component_count);
    for (int c = 0; c < model::component_count; c++) component_bounding_box(c, hi[c], lo[c]);
    for (int c1 = 0; c1 < model::component_count; c1++)
        for (int c2 = c1 + 1; c2 < model::component_count; c2++)
            if (boxes_overlap(lo[c1], hi[c1], lo[c2], hi[c2])) for_each_edge_pair_between(c1, c2, fn);
}

// fn(j, c1, k, c2, a, b) for every pair of edges in different components (c1 <
// c2); fn updates a and b (passed by reference). Returns nothing; a and b hold the
// final values.
template <class F>
inline void sum_over_edge_pairs_between_components(F&& fn, double& a, double& b) {
    for (int c1 = 0; c1 < model::component_count; c1++)
        for (int c2 = c1 + 1; c2 < model::component_count; c2++)
            for_each_edge_pair_between(c1, c2,
                                       [&](int j, int cc1, int k, int cc2) { fn(j, cc1, k, cc2, a, b); });
}

// ---------------------------------------------------------------------------
// Renumbering

// Renumbers the beads so that each component's beads are consecutive in the order
// of its bead_next chain from its first bead; every per-bead array (positions,
// velocities, forces, reciprocal masses, cluster bytes) is permuted together and
// the renumber listeners are told (the held drag bead follows through them). Slots
// from beads_before on hold beads the edit has just inserted, which have no old
// number (-1: every slot held a bead before). Chains that do not account for exactly
// bead_count beads print "montonize(): index (%d) != number_of_beads (%d)\n" and
// delete all.
void montonize(int beads_before = -1);
