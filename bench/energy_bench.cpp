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

namespace {

void build_link(const char* command) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        register_all_commands();
    }
    release_store();
    reset_parameters();
    graphics_on = 0;
    prm::verbose = 0;
    allocate_beads(20000, 1);
    allocate_components(64, 1);
    execute_command_string(command);
}

template <class F>
void time_calls(benchmark::State& state, F&& call) {
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(call());
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

void BM_MdEnergy(benchmark::State& state) {
    build_link("torus 2 3 1000");
    time_calls(state, [] { return md_energy(); });
}
BENCHMARK(BM_MdEnergy)->Unit(benchmark::kMillisecond);

void BM_ClosestSegments(benchmark::State& state) {
    build_link("torus 2 3 1000");
    time_calls(state, [] { return find_closest_nonadjacent_segments(); });
}
BENCHMARK(BM_ClosestSegments)->Unit(benchmark::kMillisecond);

void BM_AbsoluteThickness(benchmark::State& state) {
    build_link("torus 2 3 1000");
    time_calls(state, [] { return compute_absolute_thickness(); });
}
BENCHMARK(BM_AbsoluteThickness)->Unit(benchmark::kMillisecond);

}  // namespace
