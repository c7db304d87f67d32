/*
 * Reads and edits the occupancy array of a lattice knot and gathers figures from its linked edges.
 * Edge starts are stored as array coordinates with knot.origin included, whereas boxes, spheres,
 * walls and looked-up points arrive relative to the origin and are shifted on entry. The editing
 * routines write 1 for taken and 0 for free and do not protect the knot's own vertices, so callers
 * restore those marks. The counting routines visit the edges through for_each_edge and judge free
 * room by the occupancy array, so their results are right only while the knot's marks are up to
 * date.
 */
#include "lattice/lattice_sites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace lattice;

namespace lattice {
// Bounds on the distance along the walk accepted by distance_in_range; a maximum of 0 means no
// upper bound.
int clk_min_arc_length_distance = 0, clk_max_arc_length_distance = 0;
}  // namespace lattice

namespace {

// Stands for an unreachable distance, between edges of different components, and for an absent
// upper bound.
constexpr int kFar = 1000000000;

int clamp_to(int v, int size) { return std::clamp(v, 0, size - 1); }

// Every edge of every component, from each first edge.
template <class F>
void for_each_edge(const CubicLatticeKnot& knot, F f) {
    // The walk is limited by edge_count because the next links run round in a ring and do not end
    // in null.
    for (const _comp* c = knot.first_component; c; c = c->next) {
        const _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) f(e);
    }
}

// Takes array coordinates such as e->start, not ones relative to the origin.
inline unsigned char site_value(const CubicLatticeKnot& knot, const IntPoint& p) {
    return knot.occupancy[site_index(p)];
}

// The site a corner flip of e and its successor would take.
inline IntPoint corner_flip_site(const _edge* e) { return point_plus(e->start, e->next->step); }

inline bool turns_into_next(const _edge* e) {
    return direction_is_perpendicular[e->direction][e->next->direction];
}

}  // namespace

// Corners are inclusive, relative to the origin, and clamped after the shift: with size 256 and
// origin 128, x from -200 to 200 becomes 0 to 255. A box wholly beyond one side is therefore
// flattened onto the border layer, not dropped.
void lattice::fill_lattice_box(CubicLatticeKnot& knot, unsigned char value, IntPoint a, IntPoint b) {
    a = point_plus(a, knot.origin);
    b = point_plus(b, knot.origin);
    a = {clamp_to(a.x, lattice_size_x), clamp_to(a.y, lattice_size_y), clamp_to(a.z, lattice_size_z)};
    b = {clamp_to(b.x, lattice_size_x), clamp_to(b.y, lattice_size_y), clamp_to(b.z, lattice_size_z)};
    // A reversed box writes nothing; reversed z needs no test because its loop does not run.
    // Callers that shrink a thin box to its interior rely on this.
    if (b.x < a.x || b.y < a.y) return;
    for (int z = a.z; z <= b.z; ++z)
        for (int y = a.y; y <= b.y; ++y)
            for (int x = a.x; x <= b.x; ++x) site_at(knot, {x, y, z}) = value;
}

void lattice::set_lattice_box(CubicLatticeKnot& knot, const IntPoint& a, const IntPoint& b) {
    fill_lattice_box(knot, 1, a, b);
}

void lattice::clear_lattice_box(CubicLatticeKnot& knot, const IntPoint& a, const IntPoint& b) {
    fill_lattice_box(knot, 0, a, b);
}

// The option is a sign for the side and a letter for the axis. A lower-case letter puts the wall
// one site beyond the knot's extent, an upper-case letter on the outermost coordinate itself.
// False means an unknown option only; a wall that is not built still returns true.
bool lattice::place_lattice_wall(CubicLatticeKnot& knot, const char* option, int limit, int positions[6],
                                 int* out_code) {
    *out_code = 0;
    if (!option || (option[0] != '+' && option[0] != '-')) return false;
    const char letter = option[1];
    const char* axes = "xyzXYZ";
    // An empty letter must be caught first, since strchr would find the terminating zero and
    // return a match.
    const char* found = letter ? std::strchr(axes, letter) : nullptr;
    if (!found) return false;
    // Position modulo 3 gives the axis for both cases: "Y" is at position 4, so axis 1, and it is
    // not among the first three, so not beyond.
    const int axis = (int)(found - axes) % 3;
    const bool beyond = found - axes < 3;
    const bool high = option[0] == '+';
    IntPoint min, max;
    clk_get_extent(min, max, knot);
    const int low_end[3] = {min.x, min.y, min.z};
    const int high_end[3] = {max.x, max.y, max.z};
    int coordinate = high ? high_end[axis] : low_end[axis];
    if (beyond) coordinate += high ? 1 : -1;
    // Walls nearer to the origin than the limit are not built: with limit 10 a coordinate of 9 is
    // ignored and -10 is accepted.
    if (std::abs(coordinate) < limit) return true;
    if (beyond) {
        // Only walls beyond the knot are remembered. The code is set just when the position
        // differs from the last one, so repeating the command with an unmoved knot reports 0
        // though the plane is filled again.
        int& slot = positions[(high ? 3 : 0) + axis];
        if (slot != coordinate) {
            *out_code = (high ? 4 : 1) + axis;
            slot = coordinate;
        }
    }
    const int sizes[3] = {lattice_size_x, lattice_size_y, lattice_size_z};
    int a[3], b[3];
    // The plane spans each axis up to a margin, -126 to 126 for size 256, and is then collapsed to
    // one layer on its own axis.
    for (int i = 0; i < 3; ++i) {
        a[i] = 2 - sizes[i] / 2;
        b[i] = sizes[i] / 2 - 2;
    }
    a[axis] = b[axis] = coordinate;
    fill_lattice_box(knot, 1, {a[0], a[1], a[2]}, {b[0], b[1], b[2]});
    return true;
}

// Appends to the message if one is given and leaves the outermost layer of the array untouched.
// The comparison is strict: radius 1 about a site covers that site alone, radius 1.5 covers 19
// (itself, 6 at distance 1 and 12 at the square root of 2).
void lattice::bfacf_set_lattice_sphere(CubicLatticeKnot& knot, unsigned char value, std::string* message,
                                       double r, double cx, double cy, double cz) {
    if (message) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s lattice with sphere of radius %.2f centered at (%.2f, %.2f, %.2f)\n",
                      value == 1 ? "filling" : "clearing", r, cx, cy, cz);
        *message += line;
    }
    const double x0 = cx + knot.origin.x, y0 = cy + knot.origin.y, z0 = cz + knot.origin.z;
    const double r2 = r * r;
    for (int z = 1; z <= lattice_size_z - 2; ++z)
        for (int y = 1; y <= lattice_size_y - 2; ++y)
            for (int x = 1; x <= lattice_size_x - 2; ++x) {
                const double dx = x - x0, dy = y - y0, dz = z - z0;
                if (dx * dx + dy * dy + dz * dz < r2) site_at(knot, {x, y, z}) = value;
            }
}

void lattice::invert_lattice(CubicLatticeKnot& knot) {
    // Anything other than 1 counts as free and becomes 1. The whole array is covered, border layer
    // included.
    for (long long i = 0; i < lattice_size_total; ++i) knot.occupancy[i] = knot.occupancy[i] != 1 ? 1 : 0;
}

// Grows the sites holding 1 by one step along the axes. New sites get 2 during the scan so that
// they do not act as sources themselves; written as 1 at once, they would spread on through the
// rest of the sweep. The last pass turns them into 1. Other values, such as the 3 a caller gives
// the knot, neither spread nor change.
void lattice::dilate_lattice(CubicLatticeKnot& knot) {
    for (int z = 1; z <= lattice_size_z - 2; ++z)
        for (int y = 1; y <= lattice_size_y - 2; ++y)
            for (int x = 1; x <= lattice_size_x - 2; ++x) {
                if (site_at(knot, {x, y, z}) != 1) continue;
                for (const IntPoint& u : direction_unit) {
                    const IntPoint n = point_plus({x, y, z}, u);
                    // The outermost layer of the box stays as it is.
                    if (n.x < 1 || n.y < 1 || n.z < 1 || n.x > lattice_size_x - 2 ||
                        n.y > lattice_size_y - 2 || n.z > lattice_size_z - 2)
                        continue;
                    unsigned char& neighbour = site_at(knot, n);
                    if (neighbour == 0) neighbour = 2;
                }
            }
    for (long long i = 0; i < lattice_size_total; ++i)
        if (knot.occupancy[i] == 2) knot.occupancy[i] = 1;
}

// A flip site may itself be a vertex: for +x, +y, -x from (0,0,0) the first corner flips to
// (0,1,0), where the third edge ends. Callers mark the knot again afterwards.
void lattice::fill_clear_0moves(CubicLatticeKnot& knot, unsigned char value) {
    for_each_edge(knot, [&](const _edge* e) {
        if (turns_into_next(e)) site_at(knot, corner_flip_site(e)) = value;
    });
}

long long lattice::bfacf_info_filled(const CubicLatticeKnot& knot) {
    long long n = 0;
    for (long long i = 0; i < lattice_size_total; ++i) n += knot.occupancy[i] == 1;
    return n;
}

// Looks only at the knot's vertices, unlike bfacf_info_filled, which scans the whole array.
int lattice::count_lattice_value(const CubicLatticeKnot& knot, unsigned char value) {
    int n = 0;
    for_each_vertex(knot, [&](const IntPoint& p) { n += site_value(knot, p) == value; });
    return n;
}

// Counts the edges that start a new straight run: a closed 2 by 1 rectangle has 6 edges and 4
// sticks.
int lattice::bfacf_number_sticks(const CubicLatticeKnot& knot) {
    int n = 0;
    for_each_edge(knot, [&](const _edge* e) { n += e->prev->direction != e->direction; });
    return n;
}

// Sorts each edge by the directions before and after it, so the four counts add up to the number
// of edges. For the middle edge, +x +x +y is one turn, +x +y -x a U-turn, and both +x +y +x and +x
// +y +z are two turns.
void lattice::clk_get_statistics(const CubicLatticeKnot& knot, int* straight, int* u_turns, int* one_turn,
                                 int* two_turns) {
    *straight = *u_turns = *one_turn = *two_turns = 0;
    for_each_edge(knot, [&](const _edge* e) {
        const int p = e->prev->direction, d = e->direction, n = e->next->direction;
        if (p == d && d == n)
            ++*straight;
        else if (direction_is_perpendicular[d][n] && direction_is_opposite[p][n])
            ++*u_turns;
        else if ((p == d) != (n == d))
            ++*one_turn;
        else
            ++*two_turns;
    });
}

bool lattice::clkp_always_turns(const CubicLatticeKnot& knot) {
    return bfacf_number_sticks(knot) == knot.edge_count;
}

int lattice::number_type0_moves(const CubicLatticeKnot& knot) {
    int n = 0;
    for_each_edge(
        knot, [&](const _edge* e) { n += turns_into_next(e) && site_value(knot, corner_flip_site(e)) == 0; });
    return n;
}

bool lattice::type0_moves_possible(const CubicLatticeKnot& knot) { return number_type0_moves(knot) > 0; }

// Each U shape is counted once, at its first edge: a turn followed by an edge running back against
// it.
int lattice::number_type_minus2_moves(const CubicLatticeKnot& knot) {
    int n = 0;
    for_each_edge(knot, [&](const _edge* e) {
        n += turns_into_next(e) && e->next->next->direction == direction_opposite[e->direction];
    });
    return n;
}

bool lattice::type_minus2_moves_possible(const CubicLatticeKnot& knot) {
    return number_type_minus2_moves(knot) > 0;
}

// Pushing the edge sideways along d needs the sites beside both of its ends to be free, so the
// result lies between 0 and 4.
int lattice::count_plus2_moves(const CubicLatticeKnot& knot, const _edge* e) {
    int n = 0;
    for (int d : direction_perpendicular[e->direction]) {
        // In these directions the pushed edge would run into the neighbouring edge, whose far end
        // is a vertex of the knot.
        if (d == e->next->direction || d == direction_opposite[e->prev->direction]) continue;
        const IntPoint& u = direction_unit[d];
        n += site_value(knot, point_plus(e->start, u)) == 0 &&
             site_value(knot, point_plus(e->next->start, u)) == 0;
    }
    return n;
}

void lattice::bfacf_number_moves(const CubicLatticeKnot& knot, int* minus2, int* zero, int* plus2) {
    *minus2 = *zero = *plus2 = 0;
    // Four edges form the unit square, the shortest closed walk, so nothing can be removed. Each
    // edge can move in three of its four sideways directions, the fourth pointing into the square,
    // which gives 4 * 3 = 12; the occupancy is not consulted.
    if (knot.edge_count == 4) {
        *plus2 = 12;
        return;
    }
    for_each_edge(knot, [&](const _edge* e) {
        *plus2 += count_plus2_moves(knot, e);
        if (!turns_into_next(e)) return;
        *zero += site_value(knot, corner_flip_site(e)) == 0;
        *minus2 += e->next->next->direction == direction_opposite[e->direction];
    });
}

// Also converts the caller's point to array coordinates in place, so passing the same variable
// twice would add the origin twice. A vertex is identified by the edge that starts there.
_edge* lattice::find_edge_at(CubicLatticeKnot& knot, IntPoint& point) {
    point = point_plus(point, knot.origin);
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            if (same_point(e->start, point)) return e;
    }
    return nullptr;
}

// Steps both ways round the ring at once and so finds the shorter way: with 10 edges and b seven
// after a, the backward walk arrives after 3 steps.
int lattice::edge_chain_distance(const _edge* a, const _edge* b) {
    if (a->component != b->component) return kFar;
    int steps = 0;
    const _edge* forward = a;
    const _edge* backward = a;
    while (forward != b && backward != b) {
        forward = forward->next;
        backward = backward->prev;
        ++steps;
    }
    return steps;
}

bool lattice::distance_in_range(const _edge* a, const _edge* b) {
    const int d = edge_chain_distance(a, b);
    // With no upper bound set, edges of different components pass as well, since their distance
    // equals kFar; a smaller maximum shuts them out.
    const int max = clk_max_arc_length_distance == 0 ? kFar : clk_max_arc_length_distance;
    return clk_min_arc_length_distance <= d && d <= max;
}

// Walks until it is back at the starting edge, so the links must form a closed ring.
int lattice::clk_count_edges(const _edge* edge) {
    int n = 1;
    for (const _edge* e = edge->next; e != edge; e = e->next) ++n;
    return n;
}

// Negative results tell which point is not on the knot: -1 for p, -2 for q. The points are copies,
// so the shift in find_edge_at does not reach the caller.
int lattice::edge_distance_between(CubicLatticeKnot& knot, IntPoint p, IntPoint q) {
    const _edge* a = find_edge_at(knot, p);
    if (!a) return -1;
    const _edge* b = find_edge_at(knot, q);
    if (!b) return -2;
    return edge_chain_distance(a, b);
}

// One letter per edge, the first of its direction name, starting at the first edge; a link of
// several components gives "unknown".
std::string lattice::get_NEWS(const CubicLatticeKnot& knot) {
    if (knot.lattice_component_count != 1 || !knot.first_component || knot.first_component->next)
        return "unknown";
    std::string word;
    for_each_edge(knot, [&](const _edge* e) { word.push_back(direction_name[e->direction][0]); });
    return word;
}

// One point per edge in walking order, relative to the origin. Components follow each other
// without a separator.
std::vector<IntPoint> lattice::copy_CLKP_to_array(const CubicLatticeKnot& knot) {
    std::vector<IntPoint> points;
    points.reserve(knot.edge_count);
    for_each_edge(knot, [&](const _edge* e) { points.push_back(point_minus(e->start, knot.origin)); });
    return points;
}
