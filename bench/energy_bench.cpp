// Cost of the energies and measures that visit every pair of edges, on a torus knot of
// 1000 beads: the MD energy, the closest pair of non-adjacent segments and the absolute
// thickness. Reports milliseconds per call.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/registration.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/energy.h"
#include "physics/geometry.h"

#include "bench_support.h"

namespace {

void BM_MdEnergy(benchmark::State& state) {
    bench::build_link_by_command("torus 2 3 1000");
    bench::time_calls(state, [] { return md_energy(); });
}
BENCHMARK(BM_MdEnergy)->Unit(benchmark::kMillisecond);

void BM_ClosestSegments(benchmark::State& state) {
    bench::build_link_by_command("torus 2 3 1000");
    bench::time_calls(state, [] { return find_closest_nonadjacent_segments(); });
}
BENCHMARK(BM_ClosestSegments)->Unit(benchmark::kMillisecond);

void BM_AbsoluteThickness(benchmark::State& state) {
    bench::build_link_by_command("torus 2 3 1000");
    bench::time_calls(state, [] { return compute_absolute_thickness(); });
}
BENCHMARK(BM_AbsoluteThickness)->Unit(benchmark::kMillisecond);

}  // namespace
