// Cost of the proximity map's recomputation after a relaxation step: the "beads" kind on
// a link at the default bead limit of 1500 beads (the matrix already allocated, as in
// every step after the first), and the "edges" kind for comparison. Reports
// milliseconds per computation.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/proximity_map.h"

namespace {

// A (2, 3) torus knot of n beads.
void build_torus_knot(int n) {
    release_store();
    reset_parameters();
    core::graphics_on = 0;
    allocate_beads(n + 10);
    allocate_components(4);
    for (int k = 0; k < n; k++) {
        const double t = 2 * M_PI * k / n;
        const double r = 2 + std::cos(3 * t);
        model::bead_positions[k] = Point{r * std::cos(2 * t), r * std::sin(2 * t), std::sin(3 * t)};
    }
    Component& c = model::component_table[0];
    c.first_bead = 0, c.last_bead = n - 1, c.closed = 1;
    model::component_count = 1, model::bead_count = n;
    rebuild_neighbour_arrays();
}

void BM_ProximityMap(benchmark::State& state, int kind) {
    build_torus_knot((int)state.range(0));
    physics::proximity_map_kind = kind;
    physics::map_bead_limit = 1500;
    compute_proximity_map();
    for (auto _ : state) {
        compute_proximity_map();
        benchmark::DoNotOptimize(physics::proximity_matrix.data());
    }
    state.counters["beads"] = model::bead_count;
}

void BM_ProximityMapBeads(benchmark::State& state) { BM_ProximityMap(state, kMapBeads); }
void BM_ProximityMapEdges(benchmark::State& state) { BM_ProximityMap(state, kMapEdges); }

}  // namespace

BENCHMARK(BM_ProximityMapBeads)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProximityMapEdges)->Arg(1500)->Unit(benchmark::kMillisecond);
