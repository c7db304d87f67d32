// The lattice move kernel alone: attempted BFACF moves per second on the unit square at
// z = 0.1, and on an unknot of about 10^4 edges near the critical fugacity with its
// length held by the component's limits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/random.h"
#include "lattice/lattice_moves.h"

using namespace lattice;

namespace {

LatticeKnotPtr square_knot() {
    std::string text = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
    FILE* file = fmemopen(text.data(), text.size(), "r");
    LatticeKnotPtr knot = bfacf_input_start_configuration(file);
    std::fclose(file);
    return knot;
}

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

void BM_BfacfSquare(benchmark::State& state) {
    sRand(1);
    LatticeKnotPtr knot = square_knot();
    set_knot_fugacity(*knot, 0.1);
    run_attempts(state, *knot);
}
BENCHMARK(BM_BfacfSquare);

void BM_BfacfLongUnknot(benchmark::State& state) {
    sRand(1);
    LatticeKnotPtr knot = square_knot();
    // Grown above the critical fugacity, then held between 10^4 - 2 and 10^4 + 2 edges.
    set_knot_fugacity(*knot, 0.25);
    while (knot->edge_count < 10000) perform_move(*knot);
    clk_set_nedge_limit(*knot, 10000, 10000, -1);
    set_knot_fugacity(*knot, 0.2135);
    run_attempts(state, *knot);
}
BENCHMARK(BM_BfacfLongUnknot);

}  // namespace
