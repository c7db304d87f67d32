/*
 * Changes lattice knots one random step at a time, by local moves that add, remove or turn unit
 * edges and by pivots of a whole stretch. A step draws a movable edge from the pool; the BFACF
 * steps then classify its shape and let one uniform number pick a +2, 0 or -2 move from cumulative
 * thresholds. The move functions test room, pins, limits and sites first, the energy filter last,
 * and only then change links, starts and occupancy together. A refused move returns false and
 * leaves the knot as it was, except that a boundary hit may already have recentred it.
 * Probabilities, the q table or the edge marks must be set up before the step that reads them;
 * without them that step makes no move.
 */
#include "lattice/lattice_moves.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/random.h"
#include "lattice/lattice_energy.h"

using namespace lattice;

namespace lattice {
// The direction permutation of the latest pivot attempt, written before the sites are tested, so
// it may belong to a refused pivot.
int rtemp[6] = {0, 1, 2, 3, 4, 5};
// Counts successful pivots over all knots in the program, so the recentring rhythm is shared
// between knots.
long long pivot_success_count = 0;
}  // namespace lattice

namespace {

// The local shape of an edge from its direction a, its predecessor's b and its
// successor's c (neither is ever opposite to a).
enum Shape { kStraight, kUTurn, kTurnAtEnd, kTurnAtStart, kTwoTurns };

// Once b and c both differ from a they are both perpendicular to it, so only their mutual relation
// is left to test. With a East and b North, c South is a U-turn, while c North, Up or Down gives
// two turns.
inline Shape edge_shape(const _edge* e) {
    int a = e->direction, b = e->prev->direction, c = e->next->direction;
    if (b == a) return c == a ? kStraight : kTurnAtEnd;
    if (c == a) return kTurnAtStart;
    return b == direction_opposite[c] ? kUTurn : kTwoTurns;
}

inline bool is_perpendicular(int a, int b) { return direction_is_perpendicular[a][b] != 0; }

// The upper bound is exclusive, so the draw covers just the movable slots. The range must not be
// empty: callers first return when frozen_count equals edge_count.
inline _edge* random_movable_edge(CubicLatticeKnot& knot) {
    return knot.edge_pool[random_integer(knot.frozen_count, knot.edge_count)];
}

// A perpendicular of e that makes two new edges and cancels no neighbour: not the
// successor's direction, not the opposite of the predecessor's. Draws until one is found.
inline int allowed_perpendicular(const _edge* e) {
    // A straight edge excludes none of the four directions, one turn or a U-turn excludes one, and
    // two turns exclude two. These counts of 4, 3, 3 and 2 are the factors of p_plus2 in the
    // thresholds. At least two candidates remain, so the loop ends, but the number of random draws
    // it uses varies.
    int c = e->next->direction, ob = direction_opposite[e->prev->direction];
    const int* perpendiculars = direction_perpendicular[e->direction];
    for (;;) {
        int d = perpendiculars[random_integer(0, 4)];
        if (d != c && d != ob) return d;
    }
}

// The byte of the marked-edge method for an edge of that direction starting at the site:
// one per axis and (x, y) of the edge's lower end.
inline long long mark_index(const IntPoint& s, int direction) {
    // z takes no part, so edges along one axis above the same (x, y) share a byte whatever their
    // height. West and South edges step back to their lower end: with X = 10, a West edge from (5,
    // 2) gives 25 - 1 = 24, the same byte as the East edge from (4, 2).
    long long xy = s.x + (long long)lattice_size_x * s.y;
    switch (direction) {
        case kEast: return xy;
        case kWest: return xy - 1;
        case kNorth: return lattice_size_slice + xy;
        case kSouth: return lattice_size_slice + xy - lattice_size_x;
        default: return 2LL * lattice_size_slice + xy;
    }
}

// Links two spare edges around e for a +2 move in direction d; the tests are done.
inline void insert_plus2(CubicLatticeKnot& knot, _comp& k, _edge* e, const IntPoint& u, int d) {
    // The first two spare slots become movable merely by raising edge_count, so no slot is swapped
    // and both pool_index values stay right.
    _edge* a = knot.edge_pool[knot.edge_count];
    _edge* b = knot.edge_pool[knot.edge_count + 1];
    knot.edge_count += 2;
    k.edge_count += 2;
    _edge* p = e->prev;
    _edge* n = e->next;
    a->component = &k;
    b->component = &k;
    a->pinned = 0;
    b->pinned = 0;
    p->next = a;
    a->prev = p;
    a->next = e;
    e->prev = a;
    e->next = b;
    b->prev = e;
    b->next = n;
    n->prev = b;
    a->direction = d;
    a->step = u;
    b->direction = direction_opposite[d];
    b->step = direction_unit[b->direction];
    // The starts are chained in this order because each uses the one before. An East edge from
    // (5,5,5) moved North gives a from (5,5,5), e from (5,6,5) and b from (6,6,5), which ends at
    // the unchanged start of n, (6,5,5). Only the last two sites are new; the old ends of e stay
    // taken.
    a->start = point_plus(p->start, p->step);
    e->start = point_plus(a->start, u);
    b->start = point_plus(e->start, e->step);
    site_at(knot, e->start) = 1;
    site_at(knot, b->start) = 1;
    ++knot.plus2_moves;
}

// The site tests of a +2 move; q receives the moved edge's new start. False to refuse.
inline bool plus2_room(CubicLatticeKnot& knot, _comp& k, _edge* e, const IntPoint& u, int d, IntPoint& q) {
    // Two slots are needed, and the test leaves at least one spare after the move. Both limits
    // look at the counts before the two edges are added.
    if (knot.edge_count > knot.pool_size - 3 || k.edge_count > k.max_edges) return false;
    q = point_plus(e->start, u);
    // Testing q alone is enough for the boundary, since the other new site has the same coordinate
    // along d. Recentring shifts all starts, so q has to be computed again; it happens at most
    // once per attempt, and the knot stays shifted even if a site test below then refuses.
    if (clk_check_for_edge_hits(knot, d, q)) {
        if (knot.recentre_allowed != 1 || recentre_knot_in_lattice(knot)) return false;
        q = point_plus(e->start, u);
    }
    if (site_at(knot, q) == 1) return false;
    if (site_at(knot, point_plus(edge_end(e), u)) == 1) return false;
    return true;
}

// The thresholds one step compares its uniform number with.
struct Thresholds {
    double p_minus2, p_zero, t_straight, t_one_turn, t_u_turn, t_two_zero, t_two_turns;
};

// p_plus2 is left out because the decision uses it only through the cumulative sums.
inline Thresholds component_thresholds(const _comp& k) {
    return {k.p_minus2, k.p_zero, k.t_straight, k.t_one_turn, k.t_u_turn, k.t_two_zero, k.t_two_turns};
}

// The BFACF decision by shape, shared by the plain, length-dependent and marked methods.
template <bool kMarked>
inline bool bfacf_attempt(CubicLatticeKnot& knot, _edge* e, const Thresholds& t, double x) {
    // The single number x falls into disjoint intervals, so one draw both picks the move and
    // decides whether there is one. For two turns, [0, p_zero) flips the corner before e, [p_zero,
    // 2 p_zero) the corner after it, the next 2 p_plus2 inserts edges, and the rest does nothing.
    // A 0 move acts on an edge and its successor, hence e->prev for the corner at the start of e.
    _comp& k = *e->component;
    switch (edge_shape(e)) {
        case kStraight:
            if (x < t.t_straight)
                return kMarked ? try_plus2_random_x(knot, k, e) : try_plus2_random(knot, k, e);
            return false;
        case kUTurn:
            if (x < t.p_minus2)
                return kMarked ? x_perform_minus2_move(knot, k, e) : perform_minus2_move(knot, k, e);
            if (x < t.t_u_turn)
                return kMarked ? x_perform_plus2_move_alt(knot, k, e) : perform_plus2_move_alt(knot, k, e);
            return false;
        case kTurnAtEnd:
            if (x < t.p_zero) return kMarked ? x_perform_0_move(knot, e) : perform_0_move(knot, e);
            if (x < t.t_one_turn)
                return kMarked ? x_perform_plus2_move_alt(knot, k, e) : perform_plus2_move_alt(knot, k, e);
            return false;
        case kTurnAtStart:
            if (x < t.p_zero)
                return kMarked ? x_perform_0_move(knot, e->prev) : perform_0_move(knot, e->prev);
            if (x < t.t_one_turn)
                return kMarked ? x_perform_plus2_move_alt(knot, k, e) : perform_plus2_move_alt(knot, k, e);
            return false;
        case kTwoTurns:
            if (x < t.p_zero)
                return kMarked ? x_perform_0_move(knot, e->prev) : perform_0_move(knot, e->prev);
            if (x < t.t_two_zero) return kMarked ? x_perform_0_move(knot, e) : perform_0_move(knot, e);
            if (x < t.t_two_turns)
                return kMarked ? x_perform_plus2_move_alt(knot, k, e) : perform_plus2_move_alt(knot, k, e);
            return false;
    }
    return false;
}

// Step 3 of the crankshaft method and the corner-only method: one uniform chooses the
// corner before or after e.
inline bool corner_attempt(CubicLatticeKnot& knot, _edge* e) {
    int a = e->direction;
    double x = random_next_uniform();
    // The corner is chosen before its shape is known. If the chosen side is straight the step ends
    // without a move, even when the other side has a corner.
    if (x < 0.5) return is_perpendicular(e->prev->direction, a) ? perform_0_move(knot, e->prev) : false;
    return is_perpendicular(e->next->direction, a) ? perform_0_move(knot, e) : false;
}

inline bool inside_pivot_range(const IntPoint& s) {
    // The same limits as the boundary rule of the +2 moves: coordinates from 2 to size - 2. The
    // six neighbours of such a site are still inside the box.
    return s.x >= 2 && s.x <= lattice_size_x - 2 && s.y >= 2 && s.y <= lattice_size_y - 2 && s.z >= 2 &&
           s.z <= lattice_size_z - 2;
}

// ---- the energy filter's terms: the contact term of the lattice energy (a pair of
// vertices that are lattice neighbours without being chain neighbours costs
// A exp(-kappa) + nu). A site's energy is that term for every taken neighbour site other
// than the two given ones (its chain neighbours). A +2 move also makes a contact of the
// two ends of the edge it moves (they stop being chain neighbours), and a -2 move undoes
// one: the pair term. So the filter weighs exactly the change in the number of contacts.
inline double pair_energy() { return energy_A * std::exp(-energy_kappa) + energy_nu; }
// Reads the occupancy as it stands, so it must run before the move changes it. The caller names
// the chain neighbours to skip, because they are taken, or about to be, without being contacts.
// Obstacle sites hold 1 as well and count like vertices.
inline double site_energy(const CubicLatticeKnot& knot, const IntPoint& s, const IntPoint& a,
                          const IntPoint& b) {
    const double contact = pair_energy();
    double e = 0;
    for (const IntPoint& u : direction_unit) {
        const IntPoint n = point_plus(s, u);
        if (same_point(n, a) || same_point(n, b)) continue;
        if (knot.occupancy[site_index(n)] == 1) e += contact;
    }
    return e;
}

// +2 on edge e towards u: the two new sites.
inline bool plus2_energy_refuses(const CubicLatticeKnot& knot, const _edge* e, const IntPoint& u) {
    const IntPoint a = e->start, b = edge_end(e);
    const IntPoint a2 = point_plus(a, u), b2 = point_plus(b, u);
    // Neither new site is marked yet; each is told to skip the other and the old end it will be
    // joined to. The last term is the contact between a and b, which stop being chain neighbours.
    const double e_new = site_energy(knot, a2, a, b2) + site_energy(knot, b2, b, a2) + pair_energy();
    return reject_via_energy(0, e_new);
}
// 0 move at the corner between e and its successor: the corner site against its flip site.
inline bool zero_energy_refuses(const CubicLatticeKnot& knot, const _edge* e, const IntPoint& v) {
    const _edge* n = e->next;
    const IntPoint p = e->start, c = n->start, q = edge_end(n);
    // The corner c is still marked while v is weighed, but that adds nothing: c and v are opposite
    // corners of a unit square, not neighbours. Both sites have p and q as chain neighbours, so
    // the same two are skipped.
    return reject_via_energy(site_energy(knot, c, p, q), site_energy(knot, v, p, q));
}
// -2 move of the U-turn edge e: its two sites are vacated.
inline bool minus2_energy_refuses(const CubicLatticeKnot& knot, const _edge* e) {
    const IntPoint x = e->prev->start, a = e->start, b = e->next->start, y = edge_end(e->next);
    // The mirror of the +2 sum: x and y are a contact now and become chain neighbours once a and b
    // are gone. With a contact energy of zero or more the move can only lower the energy, so the
    // filter lets it pass without drawing a number.
    const double e_old = site_energy(knot, a, x, b) + site_energy(knot, b, a, y) + pair_energy();
    return reject_via_energy(e_old, 0);
}

// The mutations of the 0 and -2 moves once every test has passed.
void do_0_move(CubicLatticeKnot& knot, _edge* edge, const IntPoint& v) {
    // Swapping the two steps keeps their sum, so only the site between the edges moves. East from
    // (5,5,5) then North from (6,5,5) becomes North from (5,5,5) then East from (5,6,5): site
    // (6,5,5) is freed and v = (5,6,5) is taken.
    _edge* n = edge->next;
    int d = edge->direction;
    edge->direction = n->direction;
    n->direction = d;
    IntPoint s = edge->step;
    edge->step = n->step;
    n->step = s;
    site_at(knot, n->start) = 0;
    n->start = v;
    site_at(knot, v) = 1;
    ++knot.zero_moves;
}
void do_minus2_move(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    _edge* p = edge->prev;
    _edge* n = edge->next;
    // The vacated sites must be cleared while the two starts still name them. Pool swaps move
    // edges between slots, not in memory, so p and n remain valid pointers during both releases.
    // Afterwards edge->prev is the edge that preceded p, and its end, the old start of p, becomes
    // the start of the moved edge.
    site_at(knot, edge->start) = 0;
    site_at(knot, n->start) = 0;
    release_edge(knot, component, p);
    release_edge(knot, component, n);
    edge->start = point_plus(edge->prev->start, edge->prev->step);
    ++knot.minus2_moves;
}

}  // namespace

void lattice::set_component_probabilities(_comp& component, double p_minus2, double p_zero, double p_plus2) {
    component.p_minus2 = p_minus2;
    component.p_zero = p_zero;
    component.p_plus2 = p_plus2;
    // Each threshold is the total probability of the moves open to one shape: the number of
    // allowed +2 directions times p_plus2, plus the 0 or -2 moves that shape has.
    component.t_straight = 4 * p_plus2;
    component.t_one_turn = 3 * p_plus2 + p_zero;
    component.t_u_turn = 3 * p_plus2 + p_minus2;
    component.t_two_zero = 2 * p_zero;
    component.t_two_turns = 2 * p_zero + 2 * p_plus2;
}

void lattice::set_component_fugacity(_comp& component, double z) {
    double z2 = z * z;
    // These values give p_plus2 = z2 * p_minus2 and p_zero halfway between the two. The sums for
    // the U-turn and for two turns come to exactly 1, and 4 * p_plus2 stays at or below 1 while z
    // <= 1. For z = 0.2 the denominator is 1.12, so p_minus2 is about 0.893, p_zero 0.464 and
    // p_plus2 0.036.
    double denominator = 1 + 3 * z2;
    component.z = z;
    set_component_probabilities(component, 1 / denominator, (1 + z2) / (2 * denominator), z2 / denominator);
}

void lattice::set_knot_fugacity(CubicLatticeKnot& knot, double z) {
    for (_comp* c = knot.first_component; c; c = c->next) set_component_fugacity(*c, z);
}

void lattice::init_q_probs(CubicLatticeKnot& knot, int size, bool verbose, double z, double q) {
    if (verbose) std::printf("*** initializing q_prob with S = %d, z = %f, q = %f\n", size, z, q);
    // A table of the same size is reused and overwritten. If the allocation fails the size becomes
    // 0, which makes perform_move_q refuse every step.
    if (!knot.q_table || knot.q_table_size != size) {
        knot.q_table.reset(new (std::nothrow) double[8 * (size_t)size]());
        if (!knot.q_table) {
            knot.q_table_size = 0;
            return;
        }
    }
    knot.q_table_size = size;
    // Row n serves a component of n edges. The growth chance at n and the shrink chance at n + 2
    // share a denominator, so their ratio is z2 * w(n + 2) / w(n), the ratio of the length
    // weights. With q = 1 every w is 1 and each row equals what set_component_fugacity computes.
    // Rows 0 to 3 are not filled, as n starts at 4.
    double z2 = z * z;
    auto w = [q](double m) { return std::pow(m, q - 1); };
    for (int n = 4; n < size; ++n) {
        double plus2 = z2 * w(n + 2) / (3 * z2 * w(n + 2) + w(n));
        double minus2 = w(n - 2) / (3 * z2 * w(n) + w(n - 2));
        double zero = (plus2 + minus2) / 2;
        double* row = &knot.q_table[8 * (size_t)n];
        row[0] = plus2;
        row[1] = zero;
        row[2] = minus2;
        row[3] = 4 * plus2;
        row[4] = 3 * plus2 + zero;
        row[5] = 3 * plus2 + minus2;
        row[6] = 2 * zero;
        row[7] = 2 * zero + 2 * plus2;
    }
}

// The knot must already be placed, because the marks are indexed by lattice coordinates. Calling
// it again starts from zeroed marks; on failure edge_marks is null and x_perform_move then
// refuses.
bool lattice::init_plattice(CubicLatticeKnot& knot) {
    knot.edge_marks.reset(new (std::nothrow) unsigned char[3 * lattice_size_total]());
    if (!knot.edge_marks) return false;
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) set_plattice(knot, e, 1);
    }
    return true;
}

void lattice::set_plattice(CubicLatticeKnot& knot, const _edge* edge, unsigned char value) {
    knot.edge_marks[mark_index(edge->start, edge->direction)] = value;
}

bool lattice::plattice_occupied(const CubicLatticeKnot& knot, const IntPoint& site, int direction) {
    return knot.edge_marks[mark_index(site, direction)] != 0;
}

bool lattice::reject_via_energy(double old_energy, double new_energy) {
    // A number is drawn only when the energy rises, so the filter changes how many draws a seeded
    // run uses. A rise of ln 2, about 0.693, is refused when u exceeds 0.5, about half the time.
    if (!(old_energy < new_energy)) return false;
    double u = random_next_uniform();
    return std::exp(old_energy - new_energy) < u;
}

void lattice::bfacf_initialize_expd() {}

// unit must be direction_unit[d], since d sets the directions and the boundary side while unit
// sets the sites. The filter comes last because it may draw a random number, which a move without
// room must not use up.
bool lattice::try_plus2_move(CubicLatticeKnot& knot, _comp& component, _edge* edge, const IntPoint& unit,
                             int d) {
    IntPoint q;
    if (!plus2_room(knot, component, edge, unit, d, q)) return false;
    if (knot.energy_filter && plus2_energy_refuses(knot, edge, unit)) return false;
    insert_plus2(knot, component, edge, unit, d);
    return true;
}

// All four perpendiculars are drawn with equal chance, with no check against the neighbours. For a
// straight edge none of them can cancel a neighbour.
bool lattice::try_plus2_random(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    int d = direction_perpendicular[edge->direction][random_integer(0, 4)];
    return try_plus2_move(knot, component, edge, direction_unit[d], d);
}

bool lattice::perform_plus2_move_alt(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    int d = allowed_perpendicular(edge);
    return try_plus2_move(knot, component, edge, direction_unit[d], d);
}

bool lattice::perform_0_move(CubicLatticeKnot& knot, _edge* edge) {
    _edge* n = edge->next;
    // Both edges are tested because the caller may pass e->prev, which was not itself drawn as
    // movable. Only the pin counts here: a frozen edge that is not pinned can still be turned by
    // its movable neighbour.
    if (edge->pinned || n->pinned) return false;
    IntPoint v = point_plus(edge->start, n->step);
    if (site_at(knot, v) == 1) return false;
    if (knot.energy_filter && zero_energy_refuses(knot, edge, v)) return false;
    do_0_move(knot, edge, v);
    return true;
}

bool lattice::perform_minus2_move(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    // A closed polygon has an even number of edges, so the unit square of 4 cannot shrink and the
    // shortest that can has 6. The caller must already know that the edge is a U-turn; that is not
    // tested here.
    if (component.edge_count < 5 || component.edge_count < component.min_edges) return false;
    _edge* p = edge->prev;
    _edge* n = edge->next;
    if (n->pinned || p->pinned) return false;
    if (knot.energy_filter && minus2_energy_refuses(knot, edge)) return false;
    do_minus2_move(knot, component, edge);
    return true;
}

bool lattice::try_plus2_move_x(CubicLatticeKnot& knot, _comp& component, _edge* edge, const IntPoint& unit,
                               int d) {
    IntPoint q;
    if (!plus2_room(knot, component, edge, unit, d, q)) return false;
    // The three bytes are those of the edges the move would create: the first side, the moved edge
    // and the second side. They are tested before the filter so that a blocked move draws no
    // number.
    if (plattice_occupied(knot, edge->start, d) || plattice_occupied(knot, q, edge->direction) ||
        plattice_occupied(knot, point_plus(edge_end(edge), unit), direction_opposite[d]))
        return false;
    if (knot.energy_filter && plus2_energy_refuses(knot, edge, unit)) return false;
    // The old mark must be cleared while the edge still has its old start, because the byte is
    // found from it. After the insertion, prev and next are the two new edges.
    set_plattice(knot, edge, 0);
    insert_plus2(knot, component, edge, unit, d);
    set_plattice(knot, edge->prev, 1);
    set_plattice(knot, edge, 1);
    set_plattice(knot, edge->next, 1);
    return true;
}

bool lattice::try_plus2_random_x(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    int d = direction_perpendicular[edge->direction][random_integer(0, 4)];
    return try_plus2_move_x(knot, component, edge, direction_unit[d], d);
}

bool lattice::x_perform_plus2_move_alt(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    int d = allowed_perpendicular(edge);
    return try_plus2_move_x(knot, component, edge, direction_unit[d], d);
}

bool lattice::x_perform_0_move(CubicLatticeKnot& knot, _edge* edge) {
    _edge* n = edge->next;
    if (edge->pinned || n->pinned) return false;
    IntPoint v = point_plus(edge->start, n->step);
    if (site_at(knot, v) == 1) return false;
    // After the flip the first edge leaves the same start in n's direction and the second leaves v
    // in the edge's direction, so these are the two bytes to test.
    if (plattice_occupied(knot, edge->start, n->direction) || plattice_occupied(knot, v, edge->direction))
        return false;
    if (knot.energy_filter && zero_energy_refuses(knot, edge, v)) return false;
    set_plattice(knot, edge, 0);
    set_plattice(knot, n, 0);
    do_0_move(knot, edge, v);
    set_plattice(knot, edge, 1);
    set_plattice(knot, n, 1);
    return true;
}

bool lattice::x_perform_minus2_move(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    if (component.edge_count < 5 || component.edge_count < component.min_edges) return false;
    _edge* p = edge->prev;
    _edge* n = edge->next;
    if (n->pinned || p->pinned) return false;
    // Only one edge results, from the start of p in the edge's own direction, so one byte is
    // tested.
    if (plattice_occupied(knot, p->start, edge->direction)) return false;
    if (knot.energy_filter && minus2_energy_refuses(knot, edge)) return false;
    // All three marks go before the mutation, since releasing p and n and moving the edge loses
    // the starts they are found by.
    set_plattice(knot, p, 0);
    set_plattice(knot, edge, 0);
    set_plattice(knot, n, 0);
    do_minus2_move(knot, component, edge);
    set_plattice(knot, edge, 1);
    return true;
}

// Takes a U-turn edge, folds it in with a -2 move and pushes it out again in a random
// perpendicular direction, which turns the U about the line through its ends. With prev North and
// edge East, drawing Up gives a quarter turn.
bool lattice::perform_crankshaft(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    if (component.edge_count < 5) return false;
    // Read first, because the -2 move releases the previous edge. If the random direction is
    // refused, the second attempt goes along b, back to the sites just vacated, so true does not
    // mean that the shape has changed.
    int b = edge->prev->direction;
    perform_minus2_move(knot, component, edge);
    if (try_plus2_random(knot, component, edge)) return true;
    return try_plus2_move(knot, component, edge, direction_unit[b], b);
}

bool lattice::perform_move(CubicLatticeKnot& knot) {
    if (knot.frozen_count == knot.edge_count) return false;
    // The edge is drawn before the uniform number; swapping the two draws would change what a
    // seeded run does.
    _edge* e = random_movable_edge(knot);
    double x = random_next_uniform();
    return bfacf_attempt<false>(knot, e, component_thresholds(*e->component), x);
}

bool lattice::x_perform_move(CubicLatticeKnot& knot) {
    if (knot.frozen_count == knot.edge_count || !knot.edge_marks) return false;
    _edge* e = random_movable_edge(knot);
    double x = random_next_uniform();
    return bfacf_attempt<true>(knot, e, component_thresholds(*e->component), x);
}

bool lattice::perform_move_q(CubicLatticeKnot& knot) {
    // The total count is at least the length of each component, so this test keeps the row index
    // below inside the table for whichever component is drawn.
    if (knot.frozen_count == knot.edge_count || knot.edge_count >= knot.q_table_size) return false;
    _edge* e = random_movable_edge(knot);
    double x = random_next_uniform();
    const double* row = &knot.q_table[8 * (size_t)e->component->edge_count];
    // The row keeps its values in another order than Thresholds: plus2, zero, minus2, then the
    // sums. Hence row[2] and row[1] come first, and row[0] is not passed.
    return bfacf_attempt<false>(knot, e, {row[2], row[1], row[3], row[4], row[5], row[6], row[7]}, x);
}

bool lattice::perform_move_kjc(CubicLatticeKnot& knot) {
    if (knot.frozen_count == knot.edge_count) return false;
    _edge* e = random_movable_edge(knot);
    // The number is discarded, but it advances the generator; removing the call would shift all
    // later draws of a seeded run.
    random_next_uniform();
    int a = e->direction;
    if (edge_shape(e) == kUTurn) return perform_crankshaft(knot, *e->component, e);
    if (is_perpendicular(e->next->direction, a) || is_perpendicular(e->prev->direction, a))
        return corner_attempt(knot, e);
    return false;
}

// Only 0 moves are tried, so the number of edges stays constant.
bool lattice::perform_move_move0_only(CubicLatticeKnot& knot) {
    if (knot.frozen_count == knot.edge_count) return false;
    _edge* e = random_movable_edge(knot);
    random_next_uniform();
    int a = e->direction;
    if (!is_perpendicular(e->next->direction, a) && !is_perpendicular(e->prev->direction, a)) return false;
    return corner_attempt(knot, e);
}

bool lattice::bad_pivot_choice(int* axis, const _edge* a, const _edge* b) {
    // The two starts must lie on one lattice line at least 4 apart. Starts (7,5,5) and (3,5,5)
    // give v = (4,0,0) and axis East. The axis is written only when the pair is accepted.
    IntPoint v = point_minus(a->start, b->start);
    int zeros = (v.x == 0) + (v.y == 0) + (v.z == 0);
    if (zeros != 2 || std::abs(v.x) + std::abs(v.y) + std::abs(v.z) < 4) return true;
    if (v.z != 0)
        *axis = v.z > 0 ? kUp : kDown;
    else if (v.y != 0)
        *axis = v.y > 0 ? kNorth : kSouth;
    else
        *axis = v.x > 0 ? kEast : kWest;
    return false;
}

void lattice::set_sub_path(CubicLatticeKnot& knot, _edge* from, _edge* to, unsigned char value) {
    // Both ends are included, and to must be reachable from from by next links, or the loop would
    // not stop.
    for (_edge* p = from;; p = p->next) {
        site_at(knot, p->start) = value;
        if (p == to) break;
    }
}

// Rotates or reflects the path from a to b, following next links, while both starts stay fixed.
// Swapping a and b would select the other part of the polygon.
bool lattice::perform_move_pivot(CubicLatticeKnot& knot) {
    if (knot.frozen_count == knot.edge_count) return false;
    random_next_uniform();
    _edge* a = nullptr;
    _edge* b = nullptr;
    int axis = 0;
    for (int draws = 0;; ++draws) {
        if (draws == kPivotPairDraws) return false;
        a = random_movable_edge(knot);
        b = random_movable_edge(knot);
        if (a != b && a->component == b->component && !bad_pivot_choice(&axis, a, b)) break;
    }
    // The two fixed ends of an open walk do not lie on the circular list's path.
    if (a->component->open_walk()) return false;
    // k runs from 1 to 7: 1 to 3 are that many quarter turns about the axis, 4 to 7 reverse a
    // direction perpendicular to it. For axis Up, k = 1 sends North to West and East to North, and
    // k = 4 swaps North and South. Steps along the axis keep their direction, so the new path
    // still ends at the start of b.
    int k = random_integer(1, 8);
    int permutation[6];
    for (int d = 0; d < 6; ++d) {
        if (k <= 3) {
            int image = d;
            for (int i = 0; i < k; ++i) image = direction_rotation[axis][image];
            permutation[d] = image;
        } else {
            permutation[d] = direction_reflection[direction_perpendicular[axis][k - 4]][d];
        }
        rtemp[d] = permutation[d];
    }
    // The old path is cleared, b's start included, so that the new one can reuse its sites and end
    // at b. The image of a self-avoiding path cannot meet itself, so only the rest of the knot and
    // obstacles can block it.
    set_sub_path(knot, a, b, 0);
    IntPoint s = a->start;
    for (_edge* p = a; p != b; p = p->next) {
        int d = permutation[p->direction];
        s = point_plus(s, direction_unit[d]);
        // This pass only stores the new directions in the edges. The starts are untouched, so a
        // refusal needs no more than marking the old sites again.
        p->pivot_direction = d;
        // Frozen edges keep their place; the walk stays off the box's outer sites.
        if (p->pool_index < knot.frozen_count || !inside_pivot_range(s) || site_at(knot, s) != 0) {
            set_sub_path(knot, a, b, 1);
            return false;
        }
    }
    site_at(knot, a->start) = 1;
    // Each start follows from the one before it, so the pass must run forward from a. The last
    // turn writes b's start with the value it already had.
    for (_edge* p = a; p != b; p = p->next) {
        p->direction = p->pivot_direction;
        p->step = direction_unit[p->direction];
        p->next->start = point_plus(p->start, p->step);
        site_at(knot, p->next->start) = 1;
    }
    // Every tenth success recentres, unless obstacles hold the knot where it is.
    if (pivot_success_count++ % 10 == 0 && knot.recentre_allowed == 1) recentre_knot_in_lattice(knot);
    return true;
}

LatticeStep lattice::lattice_step_for_method(int method) {
    switch (method) {
        case kMethodKJC: return perform_move_kjc;
        case kMethodMove0: return perform_move_move0_only;
        case kMethodBFACFq: return perform_move_q;
        case kMethodBFACFx: return x_perform_move;
        case kMethodPivot: return perform_move_pivot;
        // A code with no case of its own gets the plain BFACF step.
        default: return perform_move;
    }
}
