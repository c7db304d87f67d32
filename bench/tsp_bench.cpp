// Cost of `tsp` on 20,000 beads at random in a cube (fixed seed): the greedy
// nearest-neighbour tour over the whole link. Reports milliseconds per run; the target
// is under 0.5 s.
#include "bench_support.h"
#include "construct/tours.h"
#include "core/random.h"

namespace {

void build_cloud(int n) {
    release_store();
    allocate_beads(n + 100);
    allocate_components(10);
    sRand(7);
    for (int b = 0; b < n; b++)
        model::bead_positions[b] =
            Point{random_uniform(-10, 10), random_uniform(-10, 10), random_uniform(-10, 10)};
    Component& k = model::component_table[0];
    set_component_defaults(k);
    k.first_bead = 0;
    k.last_bead = n - 1;
    k.closed = 1;
    model::bead_count = n;
    model::component_count = 1;
    rebuild_component_neighbours(0);
    write_store_mirrors();
}

void BM_NearestNeighbourTour(benchmark::State& state) {
    bench::time_calls_after(
        state, [] { build_cloud(20000); },
        [] {
            nearest_neighbour_tour();
            return model::bead_positions[1];
        });
}
BENCHMARK(BM_NearestNeighbourTour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
