// Cost of one relaxation step with the default forces (springs and the bead
// repulsion) and the fast collision test, on closed trefoil chains of growing size.
// Reports milliseconds per step and bead pairs of the repulsion per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/relaxation.h"

namespace {

// A closed trefoil of n beads with edges of about the given length.
void build_trefoil(int n, double edge) {
    release_store();
    reset_parameters();
    graphics_on = 0;
    allocate_beads(n + 10, 1);
    allocate_components(4, 1);
    auto at = [](double t) {
        return Point{std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t)};
    };
    double length = 0;
    for (int k = 0; k < n; k++) length += point_distance(at(2 * M_PI * k / n), at(2 * M_PI * (k + 1) / n));
    const double s = edge * n / length;
    for (int k = 0; k < n; k++) point_scale(bead_positions[k], at(2 * M_PI * k / n), s);
    Component& c = component_table[0];
    c.first_bead = 0, c.last_bead = n - 1, c.closed = 1;
    component_count = 1, bead_count = n;
    rebuild_neighbour_arrays();
    for (int b = 0; b < n; b++) bead_rmass[b] = 1.0;
}

void BM_RelaxationStep(benchmark::State& state) {
    const int n = (int)state.range(0);
    build_trefoil(n, 0.4);
    reset_relaxation_defaults();  // default forces, collision mode 4
    program_running = 1;
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        relaxation_running = 1;
        relaxation_step();
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(bead_positions[0]);
    }
    const double pairs = 0.5 * n * (n - 1.0);
    state.counters["ms_per_step"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
    state.counters["pairs_per_s"] =
        benchmark::Counter(pairs * state.iterations(), benchmark::Counter::kIsRate);
    program_running = 0;
    relaxation_running = 0;
}

}  // namespace

BENCHMARK(BM_RelaxationStep)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond);
