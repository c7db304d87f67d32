// Cost of `join all` on 1,000 open arcs of 10 beads each, scattered at random in a cube
// of side 60 (fixed seed), so that most arcs join others: every step looks up the
// joinable ends and the closest partner of the first one. Reports milliseconds per
// run; the target is under 2 s.
#include <benchmark/benchmark.h>

#include "construct/join.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"

#include "bench_support.h"

namespace {

void build_arcs(int arcs, int beads) {
    bench::fresh_quiet_store(arcs * beads + 100, arcs + 10);
    sRand(7);
    for (int a = 0; a < arcs; a++) {
        const double x = random_uniform(-30, 30), y = random_uniform(-30, 30), z = random_uniform(-30, 30);
        Component& c = model::component_table[model::component_count];
        c.first_bead = model::bead_count;
        for (int k = 0; k < beads; k++)
            model::bead_positions[model::bead_count++] = Point{x + k, y + 0.3 * k, z};
        c.last_bead = model::bead_count - 1;
        c.closed = 0;
        rebuild_component_neighbours(model::component_count++);
    }
    write_store_mirrors();
}

void BM_JoinAllArcs(benchmark::State& state) {
    bench::time_calls_after(
        state, [] { build_arcs(1000, 10); },
        [] {
            join_command("all", "", 0, 0);
            return model::component_count;
        });
    state.counters["components"] = model::component_count;
}
BENCHMARK(BM_JoinAllArcs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
