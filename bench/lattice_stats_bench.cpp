// The lattice measures that must stay linear in the knot's length: the recombination
// site search and the clasp and parallel-site counts on an unknot of about 10^4 edges
// (target: under 0.5 ms each; the search also beside its former per-site array), and the canonical form of
// NEWS words of length 100 (target: at least 20,000 words a second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/random.h"
#include "lattice/lattice_moves.h"
#include "lattice/lattice_sites.h"
#include "lattice/news.h"
#include "lattice/passages.h"
#include "lattice/recombination.h"

using namespace lattice;

namespace {

// An unknot grown from the square above the critical fugacity to 10^4 edges.
LatticeKnotPtr grown_unknot(int edges) {
    sRand(3);
    std::string text = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
    FILE* file = fmemopen(text.data(), text.size(), "r");
    LatticeKnotPtr knot = bfacf_input_start_configuration(file);
    std::fclose(file);
    set_knot_fugacity(*knot, 0.25);
    while (knot->edge_count < edges) perform_move(*knot);
    return knot;
}

CubicLatticeKnot& long_knot() {
    static LatticeKnotPtr knot = grown_unknot(10000);
    return *knot;
}

void BM_RecombinationSearch(benchmark::State& state) {
    CubicLatticeKnot& knot = long_knot();
    for (auto _ : state) benchmark::DoNotOptimize(find_recombination_sites(knot, nullptr));
    state.counters["edges"] = knot.edge_count;
    state.counters["sites"] = find_recombination_sites(knot, nullptr);
}
BENCHMARK(BM_RecombinationSearch)->Unit(benchmark::kMicrosecond);

// The same search over the knot's per-site array (fill, four lookups per edge, clear),
// the way it went before the compact table, with the default settings: the baseline of
// the one above.
int search_over_site_array(CubicLatticeKnot& knot) {
    if (!clk_allocation_alt_lattice(knot)) return 0;
    int* map = knot.site_edge_map.get();
    auto each_edge = [&](auto f) {
        for (_comp* c = knot.first_component; c; c = c->next) {
            if (c->open_walk()) continue;
            _edge* e = c->first_edge;
            for (int i = 0; i < c->edge_count; ++i, e = e->next) f(e);
        }
    };
    static std::vector<int> position;
    if ((int)position.size() < knot.pool_size) position.resize(knot.pool_size);
    for (_comp* c = knot.first_component; c; c = c->next) {
        if (c->open_walk()) continue;
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            map[site_index(e->start)] = e->pool_index + 1;
            e->pinned = 0;
            position[e->pool_index] = i;
        }
    }
    int count = 0;
    each_edge([&](_edge* e) {
        for (int j = 0; j < 4; ++j) {
            const int v = map[site_index(
                point_plus(e->start, direction_unit[direction_perpendicular[e->direction][j]]))];
            if (v == 0) continue;
            const _edge* f = knot.edge_pool[v - 1]->prev;
            if (!direction_is_opposite[f->direction][e->direction] || f->id >= e->id) continue;
            if (f->component == e->component) {
                const int d = std::abs(position[e->pool_index] - position[f->pool_index]);
                if (std::min(d, e->component->edge_count - d) < clk_min_arc_length_distance) continue;
            }
            if (e->next != f->prev && e->prev != f->next) ++count;
        }
    });
    each_edge([&](_edge* e) { map[site_index(e->start)] = 0; });
    return count;
}

void BM_RecombinationSearchSiteArray(benchmark::State& state) {
    CubicLatticeKnot& knot = long_knot();
    for (auto _ : state) benchmark::DoNotOptimize(search_over_site_array(knot));
    state.counters["sites"] = search_over_site_array(knot);
}
BENCHMARK(BM_RecombinationSearchSiteArray)->Unit(benchmark::kMicrosecond);

void BM_ClaspCount(benchmark::State& state) {
    CubicLatticeKnot& knot = long_knot();
    for (auto _ : state) benchmark::DoNotOptimize(count_tclasps(knot));
    state.counters["edges"] = knot.edge_count;
}
BENCHMARK(BM_ClaspCount)->Unit(benchmark::kMicrosecond);

void BM_ParallelSiteCount(benchmark::State& state) {
    CubicLatticeKnot& knot = long_knot();
    for (auto _ : state) benchmark::DoNotOptimize(count_parsites(knot));
    state.counters["edges"] = knot.edge_count;
}
BENCHMARK(BM_ParallelSiteCount)->Unit(benchmark::kMicrosecond);

void BM_CanonicalWord100(benchmark::State& state) {
    LatticeKnotPtr knot = grown_unknot(100);
    set_knot_fugacity(*knot, 0.2);
    std::string word;
    while (true) {
        perform_move(*knot);
        if (knot->edge_count == 100) break;
    }
    static const char letters[] = "NEWSUD";
    for (const _edge* e = knot->first_component->first_edge; word.size() < 100; e = e->next)
        word.push_back(letters[e->direction]);
    for (auto _ : state) {
        std::string w = word;
        newsstand(w, false);
        benchmark::DoNotOptimize(w.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanonicalWord100);

}  // namespace
