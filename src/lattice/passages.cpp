/*
 * Finds two local patterns in a lattice knot, a pair of interlocked hooks (tight clasp) and two
 * parallel strands two sites apart (parsite), lists or counts them, and performs the strand
 * passage each allows. Both tests start from one edge, look at nearby sites and ask
 * edge_starting_at for the partner edge. Counts fill the shared start_table through StartMap for
 * quick lookups, while the passes walk the edge lists. A clasp pass releases four edges through
 * two calls of collapse; a parsite pass adds ten from the unused end of the pool.
 */
#include "lattice/passages.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/random.h"

using namespace lattice;

namespace {

// A hook is four edges with directions opposite(n), a, a, n: a cup two steps wide with the middle
// of its base at e->start. With a east and n north the walk is S, E, E, N, open to the north.
bool is_hook(const _edge* e) {
    const int a = e->direction;
    const int n = e->next->direction;
    return e->prev->direction == a && direction_is_perpendicular[a][n] &&
           e->prev->prev->direction == direction_opposite[n];
}

// While a count runs, a small open-addressing table keyed by site index names the edge
// starting at each site (a few hundred kilobytes for 10^4 edges, where the per-site map
// would touch tens of megabytes); otherwise the first such edge is found by a walk.
struct StartTable {
    std::vector<long long> keys;  // -1: empty
    std::vector<_edge*> edges;
    unsigned shift = 64;
    bool filled = false;

    static unsigned long long spread(long long key) {
        return (unsigned long long)key * 0x9E3779B97F4A7C15ULL;
    }
    void fill(CubicLatticeKnot& knot) {
        // At least two slots per edge leave empty ones, which is what ends a probe. 100 edges ask
        // for 202 slots, giving 8 bits, 256 slots and a shift of 56.
        unsigned bits = 4;
        while ((1ULL << bits) < 2ULL * (unsigned long long)knot.edge_count + 2) ++bits;
        shift = 64 - bits;
        keys.assign(size_t(1) << bits, -1);
        edges.assign(size_t(1) << bits, nullptr);
        const size_t mask = keys.size() - 1;
        for (_comp* c = knot.first_component; c; c = c->next) {
            _edge* e = c->first_edge;
            for (int i = 0; i < c->edge_count; ++i, e = e->next) {
                const long long key = site_index(e->start);
                size_t h = spread(key) >> shift;
                while (keys[h] != -1 && keys[h] != key) h = (h + 1) & mask;
                if (keys[h] == -1) keys[h] = key, edges[h] = e;  // the first edge of a site stays
            }
        }
        filled = true;
    }
    _edge* find(long long key) const {
        const size_t mask = keys.size() - 1;
        for (size_t h = spread(key) >> shift; keys[h] != -1; h = (h + 1) & mask)
            if (keys[h] == key) return edges[h];
        return nullptr;
    }
};
// Lookups do not check which knot the table was filled from, so while it is filled they must
// concern that knot, with no edge moved since.
StartTable start_table;

_edge* edge_starting_at(CubicLatticeKnot& knot, const IntPoint& p) {
    if (start_table.filled) return start_table.find(site_index(p));
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            if (same_point(e->start, p)) return e;
    }
    return nullptr;
}

template <class F>
void for_each_edge_of(CubicLatticeKnot& knot, F f) {
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) f(e);
    }
}

// Fills the start table for the length of a count.
struct StartMap {
    explicit StartMap(CubicLatticeKnot& knot) { start_table.fill(knot); }
    ~StartMap() { start_table.filled = false; }
};

// Gives the side of a horizontal edge that leads away from the knot's origin, with coordinate 0 on
// the negative side: a north edge at x = 3 gives east, one at x = 0 west.
int side_of(const CubicLatticeKnot& knot, const _edge* e) {
    const IntPoint p = point_minus(e->start, knot.origin);
    if (e->direction == kNorth || e->direction == kSouth) return p.x <= 0 ? kWest : kEast;
    return p.y <= 0 ? kSouth : kNorth;
}

bool is_frozen_or_pinned(const CubicLatticeKnot& knot, const _edge* e) {
    return e->pinned || e->pool_index < knot.frozen_count;
}

// All four edges matter, because collapse releases the outer two and moves the inner two.
bool hook_is_free(const CubicLatticeKnot& knot, const _edge* e) {
    return !is_frozen_or_pinned(knot, e) && !is_frozen_or_pinned(knot, e->prev) &&
           !is_frozen_or_pinned(knot, e->prev->prev) && !is_frozen_or_pinned(knot, e->next);
}

}  // namespace

// Only the sites stepped onto are tested, not the start. Steps are not checked against the box, so
// the path has to stay inside it.
bool lattice::clk_check_path(const char* digits, const CubicLatticeKnot& knot, IntPoint start,
                             unsigned char value) {
    for (const char* c = digits; *c; ++c) {
        const int d = *c - '0';
        if (d < 0 || d > 5) return false;
        start = point_plus(start, direction_unit[d]);
        if (knot.occupancy[site_index(start)] != value) return false;
    }
    return true;
}

_edge* lattice::is_tight_clasp(CubicLatticeKnot& knot, _edge* e) {
    if (!is_hook(e)) return nullptr;
    // v is the site in the hook's mouth, one step from the middle of its base. An obstacle may
    // hold it instead of an edge, hence the null test after the lookup.
    const IntPoint v = point_plus(e->start, e->next->step);
    if (knot.occupancy[site_index(v)] == 0) return nullptr;
    _edge* g = edge_starting_at(knot, v);
    if (!g || !is_hook(g)) return nullptr;
    // The partner's mouth must in turn contain e->start, which makes the relation symmetric.
    if (!same_point(point_plus(g->start, g->next->step), e->start)) return nullptr;
    return g;
}

_edge* lattice::find_parsite(CubicLatticeKnot& knot, _edge* e) {
    const int a = e->direction;
    if (e->prev->direction != a || a == kUp || a == kDown) return nullptr;
    const int b = side_of(knot, e);
    const int mb = direction_opposite[b];
    const char ca = char('0' + a), cb = char('0' + b), cmb = char('0' + mb);
    // Counted in steps (along a, along b, up) from the start of e->prev, path1 is the lane between
    // the strands, (0,1,0) to (2,1,0). path2 goes over: (0,0,1), (1,0,1), (1,1,1), (1,2,1). path3
    // goes under from r = (1,2,0): (1,2,-1), (1,1,-1), (1,0,-1), (2,0,-1). The pass puts its ten
    // new vertices on these sites, except the last, which only has to be free.
    const char path1[] = {cb, ca, ca, 0};
    const char path2[] = {char('0' + kUp), ca, cb, cb, 0};
    const char path3[] = {char('0' + kDown), cmb, cmb, ca, 0};
    const IntPoint r = point_plus(e->start, point_plus(direction_unit[b], direction_unit[b]));
    if (!clk_check_path(path1, knot, e->prev->start, 0)) return nullptr;
    if (!clk_check_path(path2, knot, e->prev->start, 0)) return nullptr;
    if (!clk_check_path(path3, knot, r, 0)) return nullptr;
    _edge* g = edge_starting_at(knot, r);
    if (!g || g->direction != a || g->prev->direction != a) return nullptr;
    return g;
}

bool lattice::has_tight_clasp(CubicLatticeKnot& knot) {
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            if (is_tight_clasp(knot, e)) return true;
    }
    return false;
}

bool lattice::first_parsite(CubicLatticeKnot& knot) {
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            if (find_parsite(knot, e)) return true;
    }
    return false;
}

int lattice::for_each_tclasp(CubicLatticeKnot& knot, const ClaspVisitor& callback) {
    StartMap map(knot);
    int count = 0;
    for_each_edge_of(knot, [&](_edge* e) {
        _edge* g = is_tight_clasp(knot, e);
        // The two hooks of a clasp find each other, so it is reported only from the larger id:
        // edges 7 and 12 count once, at 12.
        if (!g || g->id >= e->id) return;
        ++count;
        if (callback) callback(e->start, g->start);
    });
    return count;
}

int lattice::for_each_parsite(CubicLatticeKnot& knot, const ParsiteVisitor& callback) {
    StartMap map(knot);
    int count = 0;
    for_each_edge_of(knot, [&](_edge* e) {
        // No id test is needed: side_of points outwards, so the search from g moves further out
        // and never returns to e. Strands at x = 1 and x = 3 are paired only from x = 1.
        _edge* g = find_parsite(knot, e);
        if (!g) return;
        ++count;
        if (callback) callback(e, g);
    });
    return count;
}

int lattice::count_tclasps(CubicLatticeKnot& knot) { return for_each_tclasp(knot, nullptr); }
int lattice::count_parsites(CubicLatticeKnot& knot) { return for_each_parsite(knot, nullptr); }

// Moves the hook's base one step into its mouth, so that its two sides vanish: (-1,0), (0,0),
// (1,0) open to the north becomes (-1,1), (0,1), (1,1). The old middle site stays marked because
// the partner's collapse moves onto it; until that second call both hooks share a site.
void lattice::collapse(CubicLatticeKnot& knot, _edge* e) {
    _edge* p = e->prev;
    _edge* pp = p->prev;
    _edge* nx = e->next;
    site_at(knot, p->start) = 0;
    site_at(knot, nx->start) = 0;
    p->start = pp->start;
    e->start = point_plus(p->start, p->step);
    _comp& k = *e->component;
    release_edge(knot, k, pp);
    release_edge(knot, k, nx);
}

bool lattice::bfacf_strand_pass(CubicLatticeKnot* knot) {
    if (!knot || knot->edge_count <= 23) return false;
    for (_comp* c = knot->first_component; c; c = c->next) {
        if (c->edge_count <= 0) continue;
        _edge* e = c->first_edge;
        // The random start varies which clasp is met first; the loop then goes once round the
        // cycle.
        for (int k = random_integer(0, c->edge_count); k > 0; --k) e = e->next;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            _edge* g = is_tight_clasp(*knot, e);
            if (!g) continue;
            if (!hook_is_free(*knot, e) || !hook_is_free(*knot, g)) continue;
            collapse(*knot, e);
            collapse(*knot, g);
            return true;
        }
    }
    return false;
}

[[noreturn]] void lattice::panic_exit_parsite(const char* text) {
    std::fprintf(stderr, "\n\n *** panick exit!  %s\n", text);
    std::exit(343);
}

// Both starts must be final, since step and direction are derived from them. The site a moved edge
// has left is not cleared here.
void lattice::link_lattice_edges(CubicLatticeKnot& knot, _edge* a, _edge* b) {
    a->next = b;
    b->prev = a;
    a->step = point_minus(b->start, a->start);
    const int d = lattice_direction_of_step(a->step);
    if (d < 0) {
        std::fprintf(stderr, "fails increment check!\n");
        std::exit(1);
    }
    a->direction = d;
    site_at(knot, a->start) = 1;
}

void lattice::edge_info(const CubicLatticeKnot& knot, const char* label, const _edge* e) {
    const IntPoint p = point_minus(e->start, knot.origin);
    // The four letters test the links and the matching end points on both sides; a consistent edge
    // prints YYYY.
    std::printf("%s, ID %d, loc %d %d %d, dir %d %d %d : %s, prev %d, next %d, %c%c%c%c\n", label, e->id, p.x,
                p.y, p.z, e->step.x, e->step.y, e->step.z, direction_name[e->direction], e->prev->id,
                e->next->id, e->next->prev == e ? 'Y' : 'N', e->prev->next == e ? 'Y' : 'N',
                same_point(e->next->start, edge_end(e)) ? 'Y' : 'N',
                same_point(e->start, edge_end(e->prev)) ? 'Y' : 'N');
    std::fflush(stdout);
}

bool lattice::bfacf_parsite_pass(CubicLatticeKnot& knot, _comp& component, _edge* e) {
    _edge* g = find_parsite(knot, e);
    if (!g) return false;
    // the pass moves e and g and turns their predecessors: none of them may be held
    if (is_frozen_or_pinned(knot, e) || is_frozen_or_pinned(knot, e->prev) || is_frozen_or_pinned(knot, g) ||
        is_frozen_or_pinned(knot, g->prev))
        return false;
    const int a = e->direction;
    if (e->prev->direction != a) panic_exit_parsite("bfacf_parsite_pass(): 1");
    if (g->direction != a) panic_exit_parsite("bfacf_parsite_pass(): 2");
    if (g->prev->direction != a) panic_exit_parsite("bfacf_parsite_pass(): 3");
    if (a == kUp) panic_exit_parsite("bfacf_parsite_pass(): 4");
    if (a == kDown) panic_exit_parsite("bfacf_parsite_pass(): 5");
    edge_info(knot, "ep", e);
    // Taken before e and g move. find_parsite returns only the partner, so the side is recovered
    // from the gap: (2,0,0) gives the direction with unit (1,0,0).
    const IntPoint gap = point_minus(g->start, e->start);
    int bx = -1;
    for (int d = 0; d < 6; ++d) {
        const IntPoint u = direction_unit[d];
        if (same_point(gap, {2 * u.x, 2 * u.y, 2 * u.z})) {
            bx = d;
            break;
        }
    }
    if (bx < 0) {
        std::fprintf(stderr, "\n\n *** bfacf_parsite_pass(): xchange_dir not found!\n");
        std::exit(934);
    }
    _edge* P = e->prev;
    _edge* N = e->next;
    _edge* Q = g->prev;
    _edge* M = g->next;
    _edge* E[10];
    for (int i = 0; i < 10; ++i) {
        // Edges in use fill the first edge_count places of the pool, so the next ten are spare;
        // the caller must have checked that they exist.
        E[i] = knot.edge_pool[knot.edge_count + i];
        E[i]->component = &component;
        E[i]->pinned = 0;
    }
    const IntPoint A = direction_unit[a], B = direction_unit[bx], up = direction_unit[kUp],
                   down = direction_unit[kDown];
    const IntPoint mB = direction_unit[direction_opposite[bx]];
    // In the steps used in find_parsite, e's strand now runs (0,0,0), (0,0,1), (1,0,1), (1,1,1),
    // (1,2,1), (1,2,0), (1,2,-1), (1,1,-1), (1,0,-1), (1,0,0), (2,0,0). It loops round g's strand,
    // which shifts to (0,2,0), (0,1,0), (1,1,0), (2,1,0), (2,2,0).
    e->start = point_plus(P->start, up);
    E[0]->start = point_plus(e->start, A);
    E[1]->start = point_plus(E[0]->start, B);
    E[2]->start = point_plus(E[1]->start, B);
    E[3]->start = point_plus(E[2]->start, down);
    E[4]->start = point_plus(E[3]->start, down);
    E[5]->start = point_plus(E[4]->start, mB);
    E[6]->start = point_plus(E[5]->start, mB);
    E[7]->start = point_plus(E[6]->start, up);
    g->start = point_plus(Q->start, mB);
    E[8]->start = point_plus(g->start, A);
    E[9]->start = point_plus(E[8]->start, A);
    // Linking waits until every start is set. No site needs clearing, because E[7] takes over the
    // old start of e and E[3] that of g.
    link_lattice_edges(knot, P, e);
    link_lattice_edges(knot, e, E[0]);
    for (int i = 0; i < 7; ++i) link_lattice_edges(knot, E[i], E[i + 1]);
    link_lattice_edges(knot, E[7], N);
    link_lattice_edges(knot, Q, g);
    link_lattice_edges(knot, g, E[8]);
    link_lattice_edges(knot, E[8], E[9]);
    link_lattice_edges(knot, E[9], M);
    component.edge_count += 10;
    knot.edge_count += 10;
    // If N or M is first_edge, the edge before it is now a new one, so the last edge is read
    // afresh.
    component.last_edge = component.first_edge->prev;
    return true;
}

bool lattice::bfacf_parsite_pass(CubicLatticeKnot* knot) {
    if (!knot || knot->edge_count <= 23 || knot->lattice_component_count != 1) return false;
    // A pass uses ten spare edges, and this asks for one more than that.
    if (knot->pool_size - knot->edge_count < 11) return false;
    _comp& c = *knot->first_component;
    _edge* e = c.first_edge;
    for (int k = random_integer(0, c.edge_count); k > 0; --k) e = e->next;
    for (int i = 0; i < c.edge_count; ++i, e = e->next)
        if (bfacf_parsite_pass(*knot, c, e)) return true;
    return false;
}

_edge* lattice::is_parsite_WRONG(CubicLatticeKnot& knot, _edge* e) {
    const int a = e->direction;
    if (e->prev->direction != a || a == kUp || a == kDown) return nullptr;
    const int b = side_of(knot, e);
    const IntPoint B = direction_unit[b], A = direction_unit[a];
    if (site_at(knot, point_plus(e->start, B)) != 0) return nullptr;
    const IntPoint t = point_plus(e->start, point_plus(B, B));
    if (site_at(knot, t) == 0 || site_at(knot, point_plus(t, A)) == 0 ||
        site_at(knot, point_minus(t, A)) == 0)
        return nullptr;
    const char ca = char('0' + a), cmb = char('0' + direction_opposite[b]);
    // In the same steps, the path from t - A visits (0,2,1), (0,1,1), (1,1,1), (2,1,1), (2,0,1),
    // all in the layer above the strands.
    const char path[] = {char('0' + kUp), cmb, ca, ca, cmb, 0};
    if (!clk_check_path(path, knot, point_minus(t, A), 0)) return nullptr;
    _edge* g = edge_starting_at(knot, t);
    if (!g || g->direction != a || g->prev->direction != a) return nullptr;
    std::printf("dir found is %s\n", direction_name[b]);
    return g;
}
