// One step of the graph relaxation in the matrix representation at 2,000 vertices
// (every pair either springs along an edge or repels): target at most 20 ms. The packed
// triangle is sized by the graph's vertices, the lists stand beside it.
#include <benchmark/benchmark.h>

#include "construct/graph.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/graph_store.h"
#include "physics/relaxation.h"

#include "bench_support.h"

namespace {

void BM_graph_matrix_step_2000_vertices(benchmark::State& state) {
    bench::fresh_quiet_store(2100, 4);
    core::graph_mode = 1;
    release_store();
    allocate_beads(2100);
    allocate_components(4);
    set_graph_representation(1);
    const int n = 2000;
    size_graph_matrix(n);
    sRand(5);
    for (int v = 0; v < n; v++)
        model::bead_positions[v] =
            Point{random_uniform(-12, 12), random_uniform(-12, 12), random_uniform(-12, 12)};
    for (int v = 1; v < n; v++) set_graph_matrix_edge(random_integer(0, v), v, 1);  // a random tree
    model::component_count = 0;
    model::bead_count = n;
    derive_force_coefficients();
    for (auto _ : state) graph_relaxation_step(1);
    state.counters["pairs"] =
        benchmark::Counter((double)n * (n - 1) / 2, benchmark::Counter::kIsIterationInvariantRate);
    core::graph_mode = 0;
    bench::fresh_quiet_store(200, 20);
}
BENCHMARK(BM_graph_matrix_step_2000_vertices)->Unit(benchmark::kMillisecond);

}  // namespace
