// Knots and links as self-avoiding polygons on the simple cubic lattice, inside a
// finite box of sites: the box and its occupancy bytes, the six direction codes, the
// knot, component and edge records, the edge pool that keeps every move free of
// allocation, the reader of coordinate text, placing and recentring, the boundary rule,
// the pool operations and the structural checks.
//
// A site (x, y, z) with 0 <= x < X, 0 <= y < Y, 0 <= z < Z has the byte index
// x + X*y + X*Y*z in every per-site array. Lattice coordinates are knot coordinates plus
// the knot's `origin`; every position a report shows subtracts it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "model/vector.h"

namespace lattice {

// ---- the box: the size as in use (X, Y, Z and the products) and as last set
extern int lattice_size_x, lattice_size_y, lattice_size_z;
extern int lattice_size_slice;        // X*Y
extern long long lattice_size_total;  // X*Y*Z
extern IntPoint lattice_size;

// ---- directions: 0 North (0,1,0), 1 East (1,0,0), 2 West (-1,0,0), 3 South (0,-1,0),
// 4 Up (0,0,1), 5 Down (0,0,-1)
enum : int { kNorth = 0, kEast = 1, kWest = 2, kSouth = 3, kUp = 4, kDown = 5 };

inline constexpr IntPoint direction_unit[6] = {{0, 1, 0},  {1, 0, 0}, {-1, 0, 0},
                                               {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
inline constexpr int direction_opposite[6] = {3, 2, 1, 0, 5, 4};
// Four perpendicular codes per direction; random choices index this with 0..3, so the
// order is part of what a seeded run does.
inline constexpr int direction_perpendicular[6][4] = {{2, 4, 1, 5}, {0, 4, 3, 5}, {0, 4, 3, 5},
                                                      {2, 4, 1, 5}, {0, 1, 2, 3}, {0, 1, 2, 3}};
inline constexpr unsigned char direction_is_perpendicular[6][6] = {{0, 1, 1, 0, 1, 1}, {1, 0, 0, 1, 1, 1},
                                                                   {1, 0, 0, 1, 1, 1}, {0, 1, 1, 0, 1, 1},
                                                                   {1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 0}};
inline constexpr unsigned char direction_is_opposite[6][6] = {{0, 0, 0, 1, 0, 0}, {0, 0, 1, 0, 0, 0},
                                                              {0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0},
                                                              {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 0}};
// [a][b]: the image of direction b under a right-handed quarter turn about axis a.
inline constexpr int direction_rotation[6][6] = {{0, 5, 4, 3, 1, 2}, {4, 1, 2, 5, 3, 0}, {5, 1, 2, 4, 0, 3},
                                                 {0, 4, 5, 3, 2, 1}, {2, 0, 3, 1, 4, 5}, {1, 3, 0, 2, 4, 5}};
// [a]: the permutation of codes that reverses a's axis.
inline constexpr int direction_reflection[6][6] = {{3, 1, 2, 0, 4, 5}, {0, 2, 1, 3, 4, 5},
                                                   {0, 2, 1, 3, 4, 5}, {3, 1, 2, 0, 4, 5},
                                                   {0, 1, 2, 3, 5, 4}, {0, 1, 2, 3, 5, 4}};
// [a][b]: the direction of a x b; -1 where a and b are not perpendicular.
inline constexpr int clasp_turn[6][6] = {{-1, 5, 4, -1, 1, 2}, {4, -1, -1, 5, 3, 0}, {5, -1, -1, 4, 0, 3},
                                         {-1, 4, 5, -1, 2, 1}, {2, 0, 3, 1, -1, -1}, {1, 3, 0, 2, -1, -1}};
inline constexpr const char* direction_name[6] = {"North", "East", "West", "South", "Up", "Down"};

// The code of a unit vector; -1 for any other vector.
int lattice_direction_of_step(const IntPoint& v);
// |x| + |y| + |z| == 1.
bool clk_check_increment(const IntPoint& v);
// The first letter of the name of v's direction in *out; false (nothing written) for a
// vector that is not a unit step.
bool get_newsud_dir(char* out, const IntPoint& v);
// The code of a - b (-1 when that is not a unit step).
int lattice_direction_between(const IntPoint& a, const IntPoint& b);

struct _comp;
struct CubicLatticeKnot;

// One unit edge of a component.
struct _edge {
    _edge* prev = nullptr;  // circular within the component
    _edge* next = nullptr;
    int direction = 0;
    IntPoint step;             // always direction_unit[direction]
    IntPoint start;            // the site where the edge begins (lattice coordinates once placed)
    int pool_index = 0;        // the slot that holds the edge now
    unsigned char pinned = 0;  // a neighbour's 0 or -2 move may not carry this edge along
    _comp* component = nullptr;
    int id = 0;               // the slot the edge had when the pool was built
    int pivot_direction = 0;  // scratch of the pivot
};

// One component: a closed polygon, or an open walk with fixed end edges.
struct _comp {
    int id = 0;     // position in the knot's list from 0
    int flags = 0;  // bit 0: open walk
    int edge_count = 0;
    int min_edges = 0, max_edges = 2000000000;  // length limits of the moves
    CubicLatticeKnot* knot = nullptr;
    _edge* first_edge = nullptr;
    _edge* last_edge = nullptr;  // first_edge->prev
    _comp* prev = nullptr;
    _comp* next = nullptr;
    // The fugacity, the probabilities of one -2, 0 or +2 move and the cumulative
    // thresholds the step compares its uniform number with.
    double z = 0, p_minus2 = 0, p_zero = 0, p_plus2 = 0;
    double t_straight = 0, t_one_turn = 0, t_u_turn = 0, t_two_zero = 0, t_two_turns = 0;

    bool open_walk() const { return (flags & 1) != 0; }
};

// One lattice knot or link. Slots [0, frozen_count) of the pool hold frozen edges,
// [frozen_count, edge_count) movable ones, [edge_count, pool_size) spare ones; the edge
// in slot i has pool_index i.
struct CubicLatticeKnot {
    IntPoint origin;
    int edge_count = 0;
    std::vector<_edge*> edge_pool;
    int pool_size = 0, frozen_count = 0;
    unsigned char recentre_allowed = 0;
    unsigned char energy_filter = 0;
    // Per site: 0 free, 1 taken by a vertex or an obstacle (2 only transiently).
    std::unique_ptr<unsigned char[]> occupancy;
    std::unique_ptr<unsigned char[]> edge_marks;  // 3 per site, the marked-edge method only
    std::unique_ptr<int[]> site_edge_map;
    IntPoint inner_bound;  // (X-2, Y-2, Z-2)
    _comp* first_component = nullptr;
    _comp* last_component = nullptr;
    int lattice_component_count = 0;
    int boundary_hits[6] = {};
    int minus2_moves = 0, zero_moves = 0, plus2_moves = 0;
    int64_t iterations = 0;
    std::unique_ptr<double[]> q_table;  // 8 doubles per row
    int q_table_size = 0;

    std::unique_ptr<_edge[]> edge_records;                  // owns every pooled edge, pool_size of them
    std::deque<_edge> loose_edges;                          // edges added before the pool is built
    std::vector<std::unique_ptr<_comp>> component_storage;  // owns every component

    CubicLatticeKnot() = default;
    CubicLatticeKnot(const CubicLatticeKnot&) = delete;
    CubicLatticeKnot& operator=(const CubicLatticeKnot&) = delete;
};

using LatticeKnotPtr = std::unique_ptr<CubicLatticeKnot>;

// Length limits given to components when they are made (`clk_set_edge_limit`).
extern int clk_minedges, clk_maxedges;

// The pool a knot of `edges` edges gets when nobody names a size: 108000 slots, or
// edges * 108 / 100 + 108 when that is more.
int lattice_pool_size(int edges);
constexpr int kDefaultPoolSize = 108000;

// Sets both size triples and the two products.
void init_lattice_size(int x, int y, int z);
void clk_set_edge_limit(int min_edges, int max_edges);
// Changes the length limits of the component with that id, or of all when id < 0.
void clk_set_nedge_limit(CubicLatticeKnot& knot, int min_edges, int max_edges, int id);

// The byte index of a lattice site.
inline long long site_index(const IntPoint& p) {
    return p.x + (long long)lattice_size_x * p.y + (long long)lattice_size_slice * p.z;
}
inline unsigned char& site_at(CubicLatticeKnot& knot, const IntPoint& p) {
    return knot.occupancy[site_index(p)];
}
inline IntPoint point_plus(const IntPoint& a, const IntPoint& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline IntPoint point_minus(const IntPoint& a, const IntPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline bool same_point(const IntPoint& a, const IntPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// The end of an edge.
inline IntPoint edge_end(const _edge* e) { return point_plus(e->start, e->step); }

// Reads coordinate text: one point "x y z" a line, components separated by any other
// line; a component whose ends are not neighbours becomes an open walk. Messages on
// standard error, and no knot, for a step that is not a unit step, an extent beyond
// X-3, Y-3 or Z-3, a component of a single point, a pool smaller than
// edges * 108 / 100 + 108 or two vertices on one site; "!failed to get memory!" through the reporter when the
// occupancy cannot be allocated. keep_position places knot (0,0,0) at the box's
// centre; otherwise the points' bounding box is centred.
LatticeKnotPtr bfacf_input_start_configuration(FILE* file);
LatticeKnotPtr bfacf_input_start_configuration(FILE* file, bool keep_position);
LatticeKnotPtr bfacf_input_start_configuration(FILE* file, bool keep_position, int pool_size);

// Appends one edge from `from` to `to` at the end of the component's list and counts it;
// false when to - from is not a unit step (the edge is appended anyway).
bool add_edge_to_knot(CubicLatticeKnot& knot, _comp& component, const IntPoint& from, const IntPoint& to);
// Appends a new empty component with the current length limits.
_comp& add_component_to_knot(CubicLatticeKnot& knot);
// Builds the pool from the components' edges, allocates the occupancy and places the
// knot. False (after "!failed to get memory!") when the occupancy cannot be had.
bool bfacf_init_pool_and_lattice(CubicLatticeKnot& knot, bool keep_position, int pool_size,
                                 const IntPoint& min_corner, const IntPoint& max_corner);

// Sets origin = box centre - centre and marks every edge start. False on success.
bool init_lattice(CubicLatticeKnot& knot, const IntPoint& centre);
// Centres the knot's bounding box in the box; true (nothing changed) when its extent
// exceeds inner_bound. Obstacles stay where they are.
bool recentre_knot_in_lattice(CubicLatticeKnot& knot);

// Componentwise min and max of all edge starts in knot coordinates.
void clk_get_extent(IntPoint& min_out, IntPoint& max_out, const CubicLatticeKnot& knot);
void clk_bounding_box(int& dx, int& dy, int& dz, const CubicLatticeKnot& knot);

// True, counting the hit, when the site reached by moving in direction d lies on the
// boundary (only the coordinate along d is tested).
inline bool clk_check_for_edge_hits(CubicLatticeKnot& knot, int d, const IntPoint& site) {
    bool hit;
    switch (d) {
        case kNorth: hit = site.y > lattice_size_y - 2; break;
        case kEast: hit = site.x > lattice_size_x - 2; break;
        case kWest: hit = site.x <= 1; break;
        case kSouth: hit = site.y <= 1; break;
        case kUp: hit = site.z > lattice_size_z - 2; break;
        default: hit = site.z <= 1; break;
    }
    if (hit) ++knot.boundary_hits[d];
    return hit;
}

// ---- pool operations; every swap keeps pool_index equal to the slot
void swapEdgesPool(CubicLatticeKnot& knot, int i, int j);
// Unlinks the edge and moves it to the spare region.
void release_edge(CubicLatticeKnot& knot, _comp& component, _edge* edge);
void freeze_edge(CubicLatticeKnot& knot, _edge* edge);
void freeze_edge_slot(CubicLatticeKnot& knot, int slot);
void thaw_edge(CubicLatticeKnot& knot, _edge* edge);
void thaw_edge_slot(CubicLatticeKnot& knot, int slot);
// Freezes (or thaws) every edge of the component with that id; false when there is none.
bool freeze_component(CubicLatticeKnot& knot, int id, bool freeze);
// Freezes and pins the first edge starting at the point (knot coordinates); false when
// no edge starts there.
bool freeze_edge_at(CubicLatticeKnot& knot, const IntPoint& point);

// Every vertex of the knot: each edge start and the far end of each open walk.
template <class F>
void for_each_vertex(const CubicLatticeKnot& knot, F f) {
    for (const _comp* c = knot.first_component; c; c = c->next) {
        const _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) f(e->start);
        if (c->open_walk() && c->last_edge) f(edge_end(c->last_edge));
    }
}
// Sets the occupancy of every vertex to value; mark (1) and clear (0).
void set_knot_sites(CubicLatticeKnot& knot, unsigned char value);
void mark_knot_sites(CubicLatticeKnot& knot);
void clear_knot_sites(CubicLatticeKnot& knot);

// ---- checks
// 0 when consistent; else the first fault's code: 1 pool index, 6 edge counts, 7 a
// component under 4 edges, 2 and 3 links, 5 owner, 8 a vertex site not taken, 9 a step
// not reaching the next start, 10 direction and step disagree, 4 a walk not closing.
int validate_lattice_knot(const CubicLatticeKnot& knot);
// Ends the program (status 102) on a nonzero code, after "fails at WHERE with code N".
void validate_lattice_knot_or_exit(const CubicLatticeKnot& knot, const char* where);
// Tests that every vertex site is taken and that nothing else in the box is, printing
// to standard output. Sites other than the knot's (obstacles) are counted and make the
// result false. The knot's sites are marked again either way.
bool clk_check_lattice(CubicLatticeKnot* knot);
// Walks every component checking steps, codes and links; ends the program at the first
// fault (statuses 102, 343, 93454, 103, 110, 109).
void clk_check_increments(CubicLatticeKnot& knot);

}  // namespace lattice
