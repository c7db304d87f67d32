// Crossings of a projection of the current link: the crossing list and its chains along
// the edges, the limits every crossing computation checks first, the projection
// setting, quick counts along any direction, and the commands `crossing`, `xing`,
// `writhe` and `clwrithe`.
#pragma once

#include "model/bead_store.h"
#include "model/vector.h"

// One crossing of the projected link. The records form a list in creation order
// (next); each also belongs to two chains, that of its over edge (next_on_over) and that
// of its under edge (next_on_under), ordered by the position along the edge.
struct CrossingRecord {
    int id;           // creation number, 0 upwards
    int spare;        // always 0
    int under_visit;  // minus the number of the visit passing under (the code pass)
    int over_visit;   // the number of the visit passing over (the code pass)
    CrossingRecord* next;
    CrossingRecord* next_on_under;
    CrossingRecord* next_on_over;
    int under_bead;      // start bead of the under edge
    int over_bead;       // start bead of the over edge
    double under_t;      // position along the under edge, 0..1
    double over_t;       // position along the over edge, 0..1
    double x, y;         // the crossing in the projection plane
    double height;       // mean model z of the two start beads
    int sign;            // +1 or -1
    double label_angle;  // planar direction of the over strand + 45 degrees, radians
    int number;          // number in order of first encounter along the link, from 1
};

namespace physics {
// The list of the last find_crossings, its length, and the per-bead chains: the first
// crossing on the edge starting at each bead and the number of crossings on it.
extern CrossingRecord* crossing_list_head;
extern CrossingRecord* crossing_list_tail;
extern int crossing_count;
extern CrossingRecord** crossing_chain_heads;
extern int* crossing_edge_counts;
// The sum of the crossing signs of the last find_crossings.
extern int diagram_writhe;
// The linking matrix (component count squared ints, row-major) of the linking-number
// command while it exists: each crossing adds its sign to [component of the pair's
// first edge][component of its second edge].
extern int* crossing_linking_matrix;
// For one run: only pairs of edges in different components whose component bounding
// boxes overlap are searched.
extern int crossing_near_components;
// Open components pass the limits while this is cleared (the writhe does that).
extern int crossing_require_closed;
// The last writhe printed by `writhe`, for the text objects.
extern int last_writhe_value;

// The projection of the crossing computations: 0 "x", 1 "y", 2 "z" (the default), 3
// "view", 4 "test"; the kind is 1 << index.
extern int crossing_projection_index;
extern int crossing_projection_kind;
}  // namespace physics
const char* crossing_projection_name();
namespace physics {
// "view" maps a model point to window coordinates (x, y, depth 0 near .. 1 far) with the
// camera brought up to date first; the drawing code fills it. While it is empty "view"
// projects like "z".
extern void (*crossing_view_projection)(const Point& model, Point& window);
}  // namespace physics

// The next crossing along the chain of `bead` after record r.
inline CrossingRecord* next_in_chain(const CrossingRecord* r, int bead) {
    return r->over_bead == bead ? r->next_on_over : r->next_on_under;
}

// Inserts r into the chain of the edge starting at `point` (heads and counts per point),
// ascending by the position along that edge, an equal position first, and counts it.
void insert_crossing_into_chain(CrossingRecord* r, int point, CrossingRecord** heads, int* counts);
struct CrossingHit;
struct CrossingSense;
// Makes the record of a hit of the edges starting at points a and b (a's edge first in
// pair order): over and under edge and their positions from the sense, the point, the
// sign and the label angle (the over strand's direction + 45 degrees, in radians), with
// the id and height given; appends it to the list head .. tail and puts it into the
// chains (heads, counts) of its over and under edge. The store's crossings and those of
// a link copy are made alike.
CrossingRecord* add_crossing_record(const CrossingHit& hit, const CrossingSense& sense, int a, int b, int id,
                                    double height, CrossingRecord*& head, CrossingRecord*& tail,
                                    CrossingRecord** heads, int* counts);
// The visits of the crossings along the points first..last of one component, each
// point's chain in order; fn(record, over) for every visit. One walk for the store's
// chains and for those of a copy of a link.
template <class F>
void for_each_chain_visit(CrossingRecord* const* heads, int first, int last, F&& fn);
// The visits of the crossings along the link: components in order, each component's
// beads from the first to the last, each bead's chain in order; fn(record, over) for
// every visit, over telling whether the visit passes over.
template <class F>
void for_each_crossing_visit(F&& fn);
// Numbers the crossings of the last find_crossings by that walk: a crossing's number is
// the order of its first visit (from 1); over_visit and -under_visit are the numbers
// of the visits (from 1) passing over and under.
void number_crossing_visits();
// One visit of such a walk: the record gets the next number (++number) at its first
// visit, and the visit's number goes to over_visit, or negated to under_visit; the visit
// count goes on. The walks of the store and of a link copy share it.
void number_crossing_visit(CrossingRecord* r, bool over, int& visit, int& number);
// The bridge number of the numbered crossings: the over visits followed by an under
// visit along the walk, the last visit followed by the first counting too.
int crossing_bridge_number();
// The pass of the code commands that gives the bridge number of the current projection,
// without output or data recording (the number is also left in bridge_number).
int run_code_pass_unrecorded();
namespace physics {
extern int bridge_number;
}  // namespace physics
// The average bridge number over random views; output is silenced when views exceeds
// show_limit. 0 for views <= 0.
double average_bridge_number(int views, int show_limit);

// True when crossings may be computed; otherwise false after the reason is reported.
bool check_crossing_limits();
// The "projection" sub-option of the code commands: the value word (null unless the line
// has exactly one) names the projection; reports the current one.
void set_crossing_projection(const char* word);
// The projection as `homfly option push' kept it (an index outside 0..4 changes nothing).
void restore_crossing_projection(int index, int kind);
// The projection back to "z" (and the near-components flag cleared), as `reset` does.
void reset_crossing_projection();
// Builds the list and the chains for the current projection; returns the count.
int find_crossings();
void free_crossings();
// Deletes every record of a list linked by next, from its head.
void delete_crossing_list(CrossingRecord* head);
// The per-bead arrays hold at least n beads afterwards (room for n + 20 when they grow);
// n <= 0 frees them.
void reserve_crossing_buffers(int n);
// Finds the crossings of the current projection, frees them and returns their number.
int count_current_crossings();
// Crossings of the projection along a direction (no over/under); the bead scratch
// vectors hold the projected beads afterwards.
int count_projection_crossings(const Point& direction);
// The mean crossing count over random directions (500 for views <= 0), printed when
// asked for.
double average_projection_crossings(int views, bool print);

// True when the absolute value of the Alexander polynomial at -1 is not 1: the slot's
// answer, which the Alexander command glue fills (false while it is empty).
bool determinant_is_not_one();
namespace physics {
extern bool (*determinant_is_not_one_slot)();
}  // namespace physics
// The DT code of the current projection with output silenced: the code goes to the
// code buffer, the information line to the second buffer (either may be null).
void compute_dt_code_quietly(char* code_buffer, void* info_buffer);

template <class F>
void for_each_chain_visit(CrossingRecord* const* heads, int first, int last, F&& fn) {
    if (!heads) return;
    for (int p = first; p <= last; p++)
        for (CrossingRecord* r = heads[p]; r; r = next_in_chain(r, p)) fn(r, r->over_bead == p);
}

template <class F>
void for_each_crossing_visit(F&& fn) {
    for (int c = 0; c < model::component_count; c++)
        for_each_chain_visit(physics::crossing_chain_heads, model::component_table[c].first_bead,
                             model::component_table[c].last_bead, fn);
}
