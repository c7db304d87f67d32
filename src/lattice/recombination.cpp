/*
 * Finds pairs of edges facing each other across a unit square and rewires one pair in place. A
 * search copies the closed components' edges into an array, marks their starts in the site map,
 * looks up the four neighbours of each start and clears its marks before returning. A step records
 * the pairs through the callback and reconnects only afterwards, because the search works on a
 * snapshot of links and positions. Both halves rely on each edge's component pointer, so a direct
 * reconnection ends by renumbering, while an inverted one stays inside its component and rebuilds
 * directions instead.
 */
#include "lattice/recombination.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/output.h"
#include "core/random.h"
#include "lattice/lattice_sites.h"

using namespace lattice;

namespace lattice {
unsigned char clk_recombo_direct = 1;
unsigned char clk_recombo_limit = 0;
RecomboPair* recombo_pairs = nullptr;
int recombo_pair_count = 0;
int recombo_pair_capacity = 0;
}  // namespace lattice

namespace {

// Serves both as the distance between edges of different components and as the missing upper
// limit. Being equal, the two let such pairs pass; once a maximum is set, pairs across components
// are refused.
constexpr int kFar = 1000000000;

// The walk is bounded by edge_count, not by a return to the first edge, so the count must be right
// and f must not relink edges.
template <class F>
void for_each_closed_edge(CubicLatticeKnot& knot, F f) {
    for (_comp* c = knot.first_component; c; c = c->next) {
        if (c->open_walk()) continue;
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) f(e);
    }
}

// The closed components' edges in search order, with what a hit needs of the edge
// starting at the site found and of its predecessor side by side: most hits are refused
// on these without reaching the edge records, which lie scattered over the pool. During
// the search the site map holds each start's place in this order + 1.
struct Found {
    _edge* edge;
    _edge* prev;
    const _comp* component;
    long long start;  // the site index of the edge's start
    int position;     // along the chain from its component's first edge
    int id, prev_id;
    unsigned char direction, prev_direction;
};
// Kept between searches to reuse its capacity. A callback must not start another search, which
// would refill it under the running loop.
std::vector<Found> found;

bool opposite(const _edge* a, const _edge* b) {
    return direction_is_opposite[a->direction][b->direction] != 0;
}

// Renumbers the components in list order and gives every edge the component whose
// cycle holds it.
void renumber_components(CubicLatticeKnot& knot) {
    int id = 0;
    for (_comp* c = knot.first_component; c; c = c->next) {
        c->id = id++;
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) e->component = c;
    }
}

// Unlinks c before the erase, which destroys it. Edges that still point to c need
// renumber_components before anyone reads their component.
void free_component(CubicLatticeKnot& knot, _comp* c) {
    if (c->prev)
        c->prev->next = c->next;
    else
        knot.first_component = c->next;
    if (c->next)
        c->next->prev = c->prev;
    else
        knot.last_component = c->prev;
    auto& store = knot.component_storage;
    store.erase(std::remove_if(store.begin(), store.end(), [&](const auto& p) { return p.get() == c; }),
                store.end());
}

}  // namespace

void lattice::pexit(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::exit(102);
}

// Reads the successor's start, so the edge must already be linked to its new successor.
void lattice::set_edge_direction_from_sites(_edge* edge) {
    edge->step = point_minus(edge->next->start, edge->start);
    const int d = lattice_direction_of_step(edge->step);
    if (d < 0) pexit("invalid increment detected");
    edge->direction = d;
}

bool lattice::clk_allocation_alt_lattice(CubicLatticeKnot& knot) {
    if (knot.site_edge_map) return true;
    // The trailing parentheses zero the array; 0 means that no edge starts at the site.
    knot.site_edge_map.reset(new (std::nothrow) int[lattice_size_total]());
    if (!knot.site_edge_map) {
        report_message("!failed to get memory!");
        return false;
    }
    return true;
}

// The entries here are pool indices + 1, whereas a search writes places in its own order. A search
// overwrites these entries and leaves them 0.
void lattice::clk_fill_path_alt(CubicLatticeKnot& knot, bool set) {
    if (!clk_allocation_alt_lattice(knot)) return;
    for_each_closed_edge(
        knot, [&](_edge* e) { knot.site_edge_map[site_index(e->start)] = set ? e->pool_index + 1 : 0; });
}

void lattice::bfacf_lattice_info(const CubicLatticeKnot& knot) {
    if (!knot.site_edge_map) return;
    int lo = knot.site_edge_map[0], hi = lo;
    long long lo_at = 0, hi_at = 0;
    for (long long i = 1; i < lattice_size_total; ++i) {
        const int v = knot.site_edge_map[i];
        // Strict comparisons keep the lowest site index among equal values.
        if (v < lo) lo = v, lo_at = i;
        if (v > hi) hi = v, hi_at = i;
    }
    std::printf("%d, min value of %d at %lld, max value of %d at %lld\n", knot.edge_count, lo, lo_at, hi,
                hi_at);
}

int lattice::find_recombination_sites(CubicLatticeKnot& knot, RecomboCallback callback, void* context) {
    if (!knot.first_component) return 0;
    if (!clk_allocation_alt_lattice(knot)) return 0;
    found.clear();
    found.reserve((size_t)knot.edge_count);
    for (_comp* c = knot.first_component; c; c = c->next) {
        if (c->open_walk()) continue;
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            e->pinned = 0;
            found.push_back({e, e->prev, e->component, site_index(e->start), i, e->id, e->prev->id,
                             (unsigned char)e->direction, (unsigned char)e->prev->direction});
        }
    }
    constexpr size_t kAhead = 4;  // edges whose neighbour sites are fetched ahead of their lookups
    const size_t n = found.size();
    int* map = knot.site_edge_map.get();
    // The + 1 keeps the first edge's place, 0, distinct from an empty site.
    for (size_t i = 0; i < n; ++i) map[found[i].start] = (int)i + 1;
    // the site index steps to the four neighbours across each direction's unit squares
    long long across[6][4];
    // Adding these offsets to a start's index replaces a coordinate computation per lookup, which
    // works because the site index is linear in the coordinates.
    for (int d = 0; d < 6; ++d)
        for (int j = 0; j < 4; ++j) across[d][j] = site_index(direction_unit[direction_perpendicular[d][j]]);
    auto prefetch = [&](size_t i) {
        for (int j = 0; j < 4; ++j) __builtin_prefetch(map + found[i].start + across[found[i].direction][j]);
    };
    const bool several = knot.lattice_component_count > 1;
    const int max = clk_max_arc_length_distance == 0 ? kFar : clk_max_arc_length_distance;
    int count = 0;
    bool corrupt = false;
    for (size_t i = 0; i < n && i < kAhead; ++i) prefetch(i);
    for (size_t i = 0; i < n && !corrupt; ++i) {
        if (i + kAhead < n) prefetch(i + kAhead);
        const Found& self = found[i];
        _edge* e = self.edge;
        for (int j = 0; j < 4; ++j) {
            const int at = map[self.start + across[self.direction][j]];
            if (at == 0) continue;
            if (at < 0 || at > (int)n) {  // a value the search did not put there
                std::printf("bad value: %d\n", at);
                corrupt = true;
                break;
            }
            const Found& g = found[at - 1];
            _edge* f;
            int f_position = g.position;
            if (clk_recombo_direct) {
                // the predecessor of a closed component's edge is in its component
                if (clk_recombo_limit && g.component == self.component && several) continue;
                // An anti-parallel partner ends, rather than starts, at the site beside e's start,
                // so it is the predecessor of the edge found there. Requiring the lower id reports
                // each pair once, though both of its edges meet it.
                if (!direction_is_opposite[g.prev_direction][self.direction] || g.prev_id >= self.id)
                    continue;
                f = g.prev;
                // The predecessor of position 0 is the last edge: in a component of 20 edges it
                // gets position 19.
                f_position = (g.position == 0 ? g.component->edge_count : g.position) - 1;
            } else {
                if (g.direction != self.direction || g.id >= self.id) continue;
                f = g.edge;
            }
            // the chain distance of the pair, one subtraction on the positions
            int d = kFar;
            if (f->component == self.component) {
                // The shorter way round the cycle counts: positions 2 and 17 of 20 edges are 15
                // apart one way and 5 the other, so d is 5.
                d = std::abs(self.position - f_position);
                d = std::min(d, self.component->edge_count - d);
            }
            if (d < clk_min_arc_length_distance || d > max) continue;
            // With a single edge between them, the square's third side is already in the chain,
            // and reconnecting would leave a loop of two edges. The test comes last because it
            // reads the scattered edge records.
            if (e->next == f->prev || e->prev == f->next) continue;
            if (callback) callback(e, f, context);
            ++count;
        }
    }
    // Clears just the sites written above, also after a bad value, so the cost follows the number
    // of edges and not the lattice size.
    for (size_t i = 0; i < n; ++i) map[found[i].start] = 0;
    return corrupt ? 0 : count;
}

void lattice::reset_recombo_pairs() {
    std::free(recombo_pairs);
    recombo_pairs = nullptr;
    recombo_pair_count = recombo_pair_capacity = 0;
}

void lattice::recombo_record_pair(_edge* e, _edge* f, void*) {
    if (!e || !f) {
        const char* which = !e ? "ep1" : "ep2";
        report_formatted("!recombo_record_pair(): %s NULL POINTER!", which);
        std::fprintf(stderr,
                     " *** recombo_record_pair(): %s NULL POINTER! recombo_max = %d, recombo_pair_index = %d",
                     which, recombo_pair_capacity, recombo_pair_count);
        return;
    }
    if (recombo_pair_count == recombo_pair_capacity) {
        const bool had = recombo_pairs != nullptr;
        // Capacities run 0, 108, 259, 470: 108 * 140 / 100 is 151, plus 108 gives 259.
        const int capacity = recombo_pair_capacity * 140 / 100 + 108;
        auto* grown = static_cast<RecomboPair*>(std::malloc(sizeof(RecomboPair) * capacity));
        if (!grown) {
            report_message("!failed to get memory!");
            // The pair is dropped but the search still counts it, so its result can exceed
            // recombo_pair_count.
            return;
        }
        std::copy(recombo_pairs, recombo_pairs + recombo_pair_count, grown);
        std::free(recombo_pairs);
        recombo_pairs = grown;
        recombo_pair_capacity = capacity;
        if (had) std::fprintf(stderr, "recombo_record_pair(): %d\n", capacity);
    }
    if (e == f) pexit("recombo_record_pair()");
    recombo_pairs[recombo_pair_count++] = {e, f};
}

int lattice::recombination_step(CubicLatticeKnot& knot) {
    recombo_pair_count = 0;
    const int numb = find_recombination_sites(knot, recombo_record_pair);
    if (numb <= 0) return 0;
    const int pair = random_integer(0, numb);
    // The last test covers pairs that were counted but not recorded for lack of memory.
    if (pair < 0 || pair >= numb || pair >= recombo_pair_count) {
        report_message("!bad selection!");
        std::fprintf(stderr, "pair = %d, numb = %d\n", pair, numb);
        return 0;
    }
    // The result is ignored: numb is returned even when the reconnection is refused.
    perform_recombination(knot, recombo_pairs[pair].first, recombo_pairs[pair].second);
    return numb;
}

bool lattice::perform_recombination(CubicLatticeKnot& knot, _edge* e, _edge* f) {
    if (!e || !f) {
        report_message("!perform_recombination (): null pointer");
        std::fprintf(stderr, " *** perform_recombination (): null pointer");
        if (!e) std::fprintf(stderr, "ep1 is null ");
        if (!f) std::fprintf(stderr, "ep2 is null ");
        return false;
    }
    if (e->next == f->prev || e->prev == f->next) return false;
    if (e->direction == f->direction) return perform_recombination_inverted(knot, e, f);
    if (!opposite(e, f)) pexit("edges are not anti-parallel as expected!");
    if (!clk_check_increment(point_minus(edge_end(e), f->start))) pexit("invalid increment found!");
    _comp* ke = e->component;
    _comp* kf = f->component;
    if (ke == kf && (ke->edge_count < 5 || (clk_recombo_limit && knot.lattice_component_count > 1)))
        return false;

    // Both old successors are saved before any link changes. With e from a to b and f from c to d,
    // e then runs from a to d and f from c to b.
    _edge* en = e->next;
    _edge* fn = f->next;
    e->step = point_minus(fn->start, e->start);
    e->direction = lattice_direction_of_step(e->step);
    f->step = point_minus(en->start, f->start);
    f->direction = lattice_direction_of_step(f->step);
    e->next = fn;
    fn->prev = e;
    f->next = en;
    en->prev = f;

    if (ke == kf) {
        // The new component starts as a copy of the old one, so it inherits the remaining fields;
        // ends, count and list links are then set anew. With e at position 12 and f at 3 of 20
        // edges, e keeps positions 4 to 12, 9 edges, and f gets the other 11.
        knot.component_storage.push_back(std::make_unique<_comp>(*ke));
        _comp* copy = knot.component_storage.back().get();
        ke->first_edge = e;
        ke->last_edge = e->prev;
        ke->edge_count = clk_count_edges(e);
        copy->first_edge = f;
        copy->last_edge = f->prev;
        copy->edge_count = clk_count_edges(f);
        copy->next = nullptr;
        copy->prev = knot.last_component;
        knot.last_component->next = copy;
        knot.last_component = copy;
        ++knot.lattice_component_count;
    } else {
        ke->first_edge = e;
        ke->last_edge = e->prev;
        ke->edge_count = clk_count_edges(e);
        free_component(knot, kf);
        --knot.lattice_component_count;
    }
    // Until this runs, edges that changed cycle still name their former component, which a join
    // has already destroyed.
    renumber_components(knot);
    return true;
}

bool lattice::perform_recombination_inverted(CubicLatticeKnot& knot, _edge* e, _edge* f) {
    // Reversing a chain needs both edges on one cycle; the search can also deliver parallel pairs
    // from two components, and these are left unchanged.
    if (e->component != f->component) return false;
    if (!clk_check_increment(point_minus(e->start, f->start)))
        pexit("impossible situation perform_recombination_inverted () A");
    if (f == e->next || f == e->prev) pexit("impossible situation perform_recombination_inverted () B");
    _comp* k = e->component;
    _edge* en = e->next;
    _edge* fn = f->next;
    // The chain en .. f, reversed in place: e -> f -> fp -> ... -> en -> fn.
    std::vector<_edge*> chain;
    // The chain is collected first because relinking destroys the next pointers it is walked by.
    // With e at 3 and f at 7 it holds 4, 5, 6, 7, and the new order is 3, 7, 6, 5, 4, 8.
    for (_edge* x = en;; x = x->next) {
        chain.push_back(x);
        if (x == f) break;
        if ((int)chain.size() > k->edge_count) pexit("infinite loop A");
    }
    _edge* before = e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        before->next = *it;
        (*it)->prev = before;
        before = *it;
    }
    before->next = fn;
    fn->prev = before;
    // The first edge stays, but its predecessor may have changed if it lay in the chain or just
    // after it.
    k->last_edge = k->first_edge->prev;
    int n = 0;
    // From e to the edge before fn each successor is new, so steps and directions are recomputed;
    // fn keeps its successor and needs nothing.
    for (_edge* x = e; x != fn; x = x->next) {
        set_edge_direction_from_sites(x);
        if (++n > k->edge_count) pexit("infinite loop B");
    }
    validate_lattice_knot_or_exit(knot, "end of perform_recombination_inverted()");
    return true;
}
