// The lattice move kernel alone: attempted BFACF moves per second on the unit square at
// z = 0.1, on a trefoil of mean length about 100 at z = 0.20815, and on an unknot of about 10^4 edges near
// the critical fugacity with its length held by the component's limits; beside it a reference engine that
// makes the same draws and moves but keeps the taken sites in a hash set instead of the byte box.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/random.h"
#include "lattice/lattice_moves.h"

using namespace lattice;

namespace {

// The stream reads straight from text's own buffer, so the string must outlive the fclose. The
// four vertices give the shortest closed curve, 4 edges, which hashed_minus2 refuses to shrink.
LatticeKnotPtr square_knot() {
    std::string text = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
    FILE* file = fmemopen(text.data(), text.size(), "r");
    LatticeKnotPtr knot = bfacf_input_start_configuration(file);
    std::fclose(file);
    return knot;
}

// A batch of 100000 attempts per timed iteration keeps the cost of the benchmark loop out of the
// figure. Refused attempts count as items too, so the rate is attempts per second, not accepted
// moves; `edges` is the length at the end of the run.
void run_attempts(benchmark::State& state, CubicLatticeKnot& knot) {
    constexpr int kBatch = 100000;
    for (auto _ : state) {
        int moved = 0;
        for (int i = 0; i < kBatch; ++i) moved += perform_move(knot);
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["edges"] = knot.edge_count;
}

// The reference engine: the same decisions and draws as perform_move, the occupancy in a
// hash set of site indices (obstacles and recentring left out).
struct HashedKnot {
    // Not owned. The set holds the start site of every edge of this knot, so once it is filled the
    // knot may be changed only through the hashed_ functions, which update both together.
    CubicLatticeKnot* knot;
    std::unordered_set<long long> taken;
};

HashedKnot hashed(CubicLatticeKnot& knot) {
    HashedKnot h{&knot, {}};
    for_each_vertex(knot, [&](const IntPoint& p) { h.taken.insert(site_index(p)); });
    return h;
}

bool hashed_taken(const HashedKnot& h, const IntPoint& p) { return h.taken.count(site_index(p)) != 0; }

// Pushes e sideways by the unit vector of d, which must be perpendicular to e, and joins it up
// again with two new edges, a before it and b after it. Both new sites must be free.
bool hashed_plus2(HashedKnot& h, _edge* e, int d) {
    CubicLatticeKnot& knot = *h.knot;
    _comp& k = *e->component;
    // Live edges fill the front of the pool, so the next two entries are the new ones. The
    // component's limit is tested before growth: one with exactly max_edges edges still grows to
    // max_edges + 2 and is refused only after that.
    if (knot.edge_count > knot.pool_size - 3 || k.edge_count > k.max_edges) return false;
    const IntPoint& u = direction_unit[d];
    IntPoint q = point_plus(e->start, u);
    if (hashed_taken(h, q) || hashed_taken(h, point_plus(edge_end(e), u))) return false;
    _edge* a = knot.edge_pool[knot.edge_count];
    _edge* b = knot.edge_pool[knot.edge_count + 1];
    knot.edge_count += 2;
    k.edge_count += 2;
    _edge* p = e->prev;
    _edge* n = e->next;
    a->component = b->component = &k;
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
    // The start of a is the old start of e, worked out from p, and is already in the set; just the
    // two shifted sites are inserted below.
    a->start = point_plus(p->start, p->step);
    e->start = q;
    b->start = point_plus(q, e->step);
    h.taken.insert(site_index(e->start));
    h.taken.insert(site_index(b->start));
    return true;
}

// Pushing e along its next edge, or against its previous one, would land on that neighbour's far
// vertex, so those directions are redrawn. At most two of the four perpendiculars are excluded, so
// the loop ends, and the choice among the rest stays uniform.
bool hashed_plus2_allowed(HashedKnot& h, _edge* e) {
    int c = e->next->direction, ob = direction_opposite[e->prev->direction];
    for (;;) {
        int d = direction_perpendicular[e->direction][random_integer(0, 4)];
        if (d != c && d != ob) return hashed_plus2(h, e, d);
    }
}

// Flips the corner between e and its next edge, which must be perpendicular. With e along +x from
// (0,0,0) and n along +y, the corner moves from (1,0,0) to (0,1,0). Swapping the two steps leaves
// the outer ends in place, so one site changes.
bool hashed_zero(HashedKnot& h, _edge* e) {
    _edge* n = e->next;
    if (e->pinned || n->pinned) return false;
    IntPoint v = point_plus(e->start, n->step);
    if (hashed_taken(h, v)) return false;
    std::swap(e->direction, n->direction);
    std::swap(e->step, n->step);
    h.taken.erase(site_index(n->start));
    n->start = v;
    h.taken.insert(site_index(v));
    return true;
}

// Undoes a U-turn: the edges on both sides of e go, and e drops back to the start of the former p.
// A component at exactly min_edges may still shrink by two.
bool hashed_minus2(HashedKnot& h, _edge* e) {
    _comp& k = *e->component;
    if (k.edge_count < 5 || k.edge_count < k.min_edges) return false;
    _edge* p = e->prev;
    _edge* n = e->next;
    if (n->pinned || p->pinned) return false;
    // Both ends of e fall vacant. They are erased first, while e and n still hold the old sites.
    h.taken.erase(site_index(e->start));
    h.taken.erase(site_index(n->start));
    release_edge(*h.knot, k, p);
    release_edge(*h.knot, k, n);
    // Read after the releases, when e->prev must already be the edge that came before p.
    e->start = point_plus(e->prev->start, e->prev->step);
    return true;
}

// Picks an edge at random, past the frozen ones at the front of the pool, and lets one uniform x
// choose the move. The thresholds are cumulative: with one turn, x below p_zero flips the corner,
// x from there up to t_one_turn grows, and anything higher leaves the knot as it is.
bool hashed_move(HashedKnot& h) {
    CubicLatticeKnot& knot = *h.knot;
    _edge* e = knot.edge_pool[random_integer(knot.frozen_count, knot.edge_count)];
    const _comp& k = *e->component;
    double x = random_next_uniform();
    int a = e->direction, b = e->prev->direction, c = e->next->direction;
    // On a straight run neither neighbour is perpendicular to e, so all four directions are open
    // and no redraw is needed.
    if (b == a && c == a) {
        if (x < k.t_straight) return hashed_plus2(h, e, direction_perpendicular[a][random_integer(0, 4)]);
        return false;
    }
    if (b == a)
        return x < k.p_zero ? hashed_zero(h, e) : x < k.t_one_turn ? hashed_plus2_allowed(h, e) : false;
    // Here the turn is at the start of e, so the corner to flip belongs to e->prev.
    if (c == a)
        return x < k.p_zero ? hashed_zero(h, e->prev) : x < k.t_one_turn ? hashed_plus2_allowed(h, e) : false;
    if (b == direction_opposite[c])
        return x < k.p_minus2 ? hashed_minus2(h, e) : x < k.t_u_turn ? hashed_plus2_allowed(h, e) : false;
    // Turns at both ends without a U: the first interval flips the corner at the start of e, the
    // second the one at its end.
    if (x < k.p_zero) return hashed_zero(h, e->prev);
    if (x < k.t_two_zero) return hashed_zero(h, e);
    return x < k.t_two_turns ? hashed_plus2_allowed(h, e) : false;
}

void run_hashed_attempts(benchmark::State& state, CubicLatticeKnot& knot) {
    constexpr int kBatch = 100000;
    // Filled before the timed loop, so building the set is not measured.
    HashedKnot h = hashed(knot);
    for (auto _ : state) {
        int moved = 0;
        for (int i = 0; i < kBatch; ++i) moved += hashed_move(h);
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["edges"] = knot.edge_count;
}

// A 24-edge lattice trefoil (the demos' mscl/trefoil.k), brought to its mean length of
// about 100 at z = 0.20815.
LatticeKnotPtr trefoil_knot() {
    std::string text =
        "1 2 0\n0 2 0\n-1 2 0\n-2 2 0\n-2 3 0\n-2 4 0\n-1 4 0\n0 4 0\n0 3 0\n0 3 1\n0 2 1\n0 1 1\n"
        "0 1 0\n0 1 -1\n0 2 -1\n0 3 -1\n-1 3 -1\n-1 3 0\n-1 3 1\n-1 3 2\n0 3 2\n1 3 2\n1 3 1\n1 3 0\n";
    FILE* file = fmemopen(text.data(), text.size(), "r");
    LatticeKnotPtr knot = bfacf_input_start_configuration(file);
    std::fclose(file);
    // The fixed seed and the untimed warm-up give both trefoil benchmarks the same starting shape.
    sRand(2);
    set_knot_fugacity(*knot, 0.20815);
    for (int i = 0; i < 5000000; ++i) perform_move(*knot);
    return knot;
}

LatticeKnotPtr long_unknot() {
    sRand(1);
    LatticeKnotPtr knot = square_knot();
    // Grown above the critical fugacity, then held between 10^4 - 2 and 10^4 + 2 edges.
    set_knot_fugacity(*knot, 0.25);
    while (knot->edge_count < 10000) perform_move(*knot);
    // Moves change the length by 0 or 2 from 4 edges, so growth stops at exactly 10000 before the
    // limits are set.
    clk_set_nedge_limit(*knot, 10000, 10000, -1);
    set_knot_fugacity(*knot, 0.2135);
    return knot;
}

void BM_BfacfSquare(benchmark::State& state) {
    // The benchmark function may be called several times with different iteration counts;
    // reseeding and rebuilding make every call start alike.
    sRand(1);
    LatticeKnotPtr knot = square_knot();
    set_knot_fugacity(*knot, 0.1);
    run_attempts(state, *knot);
}
BENCHMARK(BM_BfacfSquare);

void BM_BfacfSquareHashed(benchmark::State& state) {
    sRand(1);
    LatticeKnotPtr knot = square_knot();
    set_knot_fugacity(*knot, 0.1);
    run_hashed_attempts(state, *knot);
}
BENCHMARK(BM_BfacfSquareHashed);

void BM_BfacfTrefoil(benchmark::State& state) {
    LatticeKnotPtr knot = trefoil_knot();
    run_attempts(state, *knot);
}
BENCHMARK(BM_BfacfTrefoil);

void BM_BfacfTrefoilHashed(benchmark::State& state) {
    LatticeKnotPtr knot = trefoil_knot();
    run_hashed_attempts(state, *knot);
}
BENCHMARK(BM_BfacfTrefoilHashed);

void BM_BfacfLongUnknot(benchmark::State& state) {
    LatticeKnotPtr knot = long_unknot();
    run_attempts(state, *knot);
}
BENCHMARK(BM_BfacfLongUnknot);

// The growth runs through perform_move here as well; the hash set takes over from the finished
// knot.
void BM_BfacfLongUnknotHashed(benchmark::State& state) {
    LatticeKnotPtr knot = long_unknot();
    run_hashed_attempts(state, *knot);
}
BENCHMARK(BM_BfacfLongUnknotHashed);

}  // namespace
