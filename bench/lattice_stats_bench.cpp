// The lattice measures that must stay linear in the knot's length: the recombination
// site search and the clasp and parallel-site counts on an unknot of about 10^4 edges
// (target: under 0.5 ms each), and the canonical form of NEWS words of length 100
// (target: at least 20,000 words a second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/random.h"
#include "lattice/lattice_moves.h"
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
