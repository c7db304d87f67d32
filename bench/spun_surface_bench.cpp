// Spun surfaces: a frame of the 4-D animation (the rotation turned, the 14,970 records
// of a 500-bead knot spun in 30 steps projected again, no allocation) and a respin of
// the same surface; the re-projection alone beside them.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "fourd/spun_surface.h"

namespace {

// A 500-bead trefoil spun along its long arc: beads 0 to 499 the long way round.
void spin_long_arc() {
    bench::build_trefoil(500);
    prm::p4dss = 30;
    execute_command_string("splane 0 499");
    if (fourd::spin_frame.first_arc_bead != 0) execute_command_string("splane 0 499 180");
    build_spun_surface();
}

void BM_spun_surface_reprojection(benchmark::State& state) {
    bench::fresh_quiet_store(2000, 16);
    spin_long_arc();
    double angle = 0;
    long allocations = 0;
    bench::time_calls(state, [&] {
        angle += 0.01;
        fourd::theta_4d[0] = angle;
        const long before = bench::heap_allocations.load();
        const int built = build_spun_surface();
        allocations += bench::heap_allocations.load() - before;
        return built;
    });
    state.counters["records"] = fourd::spun_surface.count;
    state.counters["allocations"] = (double)allocations;
}
BENCHMARK(BM_spun_surface_reprojection)->Unit(benchmark::kMillisecond);

void BM_spun_surface_respin(benchmark::State& state) {
    bench::fresh_quiet_store(2000, 16);
    spin_long_arc();
    bench::time_calls(state, [] {
        fourd::spun_surface.needs_respin = 1;
        return build_spun_surface();
    });
    state.counters["records"] = fourd::spun_surface.count;
}
BENCHMARK(BM_spun_surface_respin)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_spun_surface_reproject_only(benchmark::State& state) {
    bench::fresh_quiet_store(2000, 16);
    spin_long_arc();
    bench::time_calls(state, [] {
        reproject_spun_surface();
        return 0;
    });
}
BENCHMARK(BM_spun_surface_reproject_only)->Unit(benchmark::kMillisecond);
}  // namespace
