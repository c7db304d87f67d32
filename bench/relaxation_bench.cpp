// Cost of one relaxation step with the default forces (springs and the bead
// repulsion), on closed trefoil chains of growing size: by thread count and by
// collision mode (1 no test, 2 and 4 the collision test), and the repulsion alone.
// Reports milliseconds per step and bead pairs of the repulsion per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "physics/relaxation_threads.h"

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

void set_pair_counters(benchmark::State& state, int n, double milliseconds) {
    const double pairs = 0.5 * n * (n - 1.0);
    state.counters["ms_per_step"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
    state.counters["pairs_per_s"] =
        benchmark::Counter(pairs * state.iterations(), benchmark::Counter::kIsRate);
}

// Arguments: beads, threads (0: the default count), collision mode.
void BM_RelaxationStep(benchmark::State& state) {
    const int n = (int)state.range(0);
    set_relaxation_thread_count((int)state.range(1));
    build_trefoil(n, 0.4);
    reset_relaxation_defaults();  // default forces, collision mode 4
    collision_mode = (unsigned)state.range(2);
    const int was_running = program_running;
    program_running = 1;
    // a few steps first, so the chain has left its start and moves as in a run
    for (int k = 0; k < 5; k++) relaxation_running = 1, relaxation_step();
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        relaxation_running = 1;
        relaxation_step();
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(bead_positions[0]);
    }
    set_pair_counters(state, n, milliseconds);
    program_running = was_running;
    relaxation_running = 0;
    set_relaxation_thread_count(0);
}

// The bead repulsion alone. Arguments: beads, threads.
void BM_PairKernel(benchmark::State& state) {
    const int n = (int)state.range(0);
    set_relaxation_thread_count((int)state.range(1));
    build_trefoil(n, 0.4);
    reset_relaxation_defaults();
    derive_force_coefficients();
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        add_elec_forces();
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(bead_forces[0]);
    }
    set_pair_counters(state, n, milliseconds);
    set_relaxation_thread_count(0);
}

// The least of the repetitions: on a shared machine the other loads only ever add time.
double least(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK(BM_RelaxationStep)
    ->ComputeStatistics("min", least)
    ->ArgNames({"beads", "threads", "mode"})
    ->Args({250, 0, 4})
    ->Args({1000, 0, 4})
    ->Args({2000, 0, 4})
    ->Args({3000, 1, 1})
    ->Args({3000, 1, 2})
    ->Args({3000, 1, 4})
    ->Args({3000, 8, 1})
    ->Args({3000, 8, 2})
    ->Args({3000, 8, 4})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PairKernel)
    ->ComputeStatistics("min", least)
    ->ArgNames({"beads", "threads"})
    ->Args({3000, 1})
    ->Args({3000, 2})
    ->Args({3000, 4})
    ->Args({3000, 8})
    ->Unit(benchmark::kMillisecond);
