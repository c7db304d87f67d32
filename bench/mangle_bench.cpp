// Cost of `mangle 1000 30 0 0 1` on a 500-bead trefoil: a thousand crank moves, each
// kept only when the collision test finds no segments closer than `close`. Reports
// milliseconds per run; the target is under 0.5 s.
#include "bench_support.h"
#include "construct/bead_moves.h"
#include "core/random.h"

namespace {

void BM_MangleSafe(benchmark::State& state) {
    bench::time_calls_after(
        state,
        [] {
            bench::build_link_by_command("");
            bench::build_trefoil(500);
            reset_mangle_spheres();
            sRand(7);
        },
        [] {
            execute_command_string("mangle 1000 30 0 0 1");
            return model::bead_positions[0];
        });
}
BENCHMARK(BM_MangleSafe)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
