// Cost of one relaxation step with the default forces (springs and the bead
// repulsion), on closed trefoil chains of growing size: by thread count and by
// collision mode (1 no test, 2 and 4 the collision test), and the repulsion alone.
// Reports milliseconds per step and bead pairs of the repulsion per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "physics/relaxation_threads.h"

#include "bench_support.h"

namespace {

// A closed trefoil of n beads with edges of about the given length.
void build_trefoil(int n, double edge) {
    release_store();
    reset_parameters();
    core::graphics_on = 0;
    allocate_beads(n + 10);
    allocate_components(4);
    auto at = [](double t) {
        return Point{std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t)};
    };
    double length = 0;
    for (int k = 0; k < n; k++) length += point_distance(at(2 * M_PI * k / n), at(2 * M_PI * (k + 1) / n));
    const double s = edge * n / length;
    for (int k = 0; k < n; k++) point_scale(model::bead_positions[k], at(2 * M_PI * k / n), s);
    Component& c = model::component_table[0];
    c.first_bead = 0, c.last_bead = n - 1, c.closed = 1;
    model::component_count = 1, model::bead_count = n;
    rebuild_neighbour_arrays();
    for (int b = 0; b < n; b++) model::bead_rmass[b] = 1.0;
}

void set_pair_counters(benchmark::State& state, int n, double milliseconds) {
    const double pairs = 0.5 * n * (n - 1.0);
    state.counters["ms_per_step"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
    state.counters["pairs_per_s"] =
        benchmark::Counter(pairs * state.iterations(), benchmark::Counter::kIsRate);
}

// Times relaxation steps of the link in the store (n beads), after a few untimed ones
// so that the chain has left its start and moves as in a run; then the default thread
// count again.
void time_steps(benchmark::State& state, int n) {
    const int was_running = core::program_running;
    core::program_running = 1;
    for (int k = 0; k < 5; k++) physics::relaxation_running = 1, relaxation_step();
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        physics::relaxation_running = 1;
        relaxation_step();
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(model::bead_positions[0]);
    }
    set_pair_counters(state, n, milliseconds);
    core::program_running = was_running;
    physics::relaxation_running = 0;
    set_relaxation_thread_count(0);
}

// Arguments: beads, threads (0: the default count), collision mode.
void BM_RelaxationStep(benchmark::State& state) {
    const int n = (int)state.range(0);
    set_relaxation_thread_count((int)state.range(1));
    build_trefoil(n, 0.4);
    reset_relaxation_defaults();  // default forces, collision mode 4
    physics::collision_mode = (unsigned)state.range(2);
    time_steps(state, n);
}

// Times repel() on the trefoil of n beads with the default forces.
template <class F>
void time_repulsion(benchmark::State& state, int n, F&& repel) {
    build_trefoil(n, 0.4);
    reset_relaxation_defaults();
    derive_force_coefficients();
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        repel();
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(model::bead_forces[0]);
    }
    set_pair_counters(state, n, milliseconds);
}

// The bead repulsion alone. Arguments: beads, threads.
void BM_PairKernel(benchmark::State& state) {
    set_relaxation_thread_count((int)state.range(1));
    time_repulsion(state, (int)state.range(0), add_elec_forces);
    set_relaxation_thread_count(0);
}

// The naive reference of the repulsion: every bead against every other bead that is not
// its neighbour, the law through std::pow, on one thread.
void BM_PairKernelNaive(benchmark::State& state) {
    const int n = (int)state.range(0);
    time_repulsion(state, n, [n] {
        for (int i = 0; i < n; i++) {
            Point f{0, 0, 0};
            for (int j = 0; j < n; j++) {
                if (j == i || j == model::bead_next[i] || j == model::bead_prev[i]) continue;
                Point d;
                point_subtract(d, model::bead_positions[i], model::bead_positions[j]);
                const double r2 = point_dot(d, d);
                const double s =
                    physics::relax_elec / std::pow(std::max(r2, 0.01), physics::relax_elec_exponent);
                f.x += d.x * s, f.y += d.y * s, f.z += d.z * s;
            }
            point_add(model::bead_forces[i], model::bead_forces[i], f);
        }
    });
}

// One step on the dense (2, 3) torus knot the command builds. Arguments: beads,
// threads, collision mode.
void BM_DenseTorusStep(benchmark::State& state) {
    const int n = (int)state.range(0);
    set_relaxation_thread_count((int)state.range(1));
    bench::build_link_by_command(("torus 2 3 " + std::to_string(n)).c_str());
    reset_relaxation_defaults();
    physics::collision_mode = (unsigned)state.range(2);
    time_steps(state, n);
}

// The same curve with close below its edge length, so that moves are accepted and the
// collision test decides every step anew (on the default close the curve is jammed:
// every move is refused and each step repeats the one before).
void BM_DenseTorusMovingStep(benchmark::State& state) {
    const int n = (int)state.range(0);
    set_relaxation_thread_count((int)state.range(1));
    bench::build_link_by_command(("torus 2 3 " + std::to_string(n)).c_str());
    reset_relaxation_defaults();
    prm::close = 0.03;
    physics::collision_mode = (unsigned)state.range(2);
    time_steps(state, n);
}

// The least of the repetitions: on a shared machine the other loads only ever add time.
double least(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// 3000 beads at one and eight threads, in every collision mode.
void at_three_thousand_beads(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", least)->ArgNames({"beads", "threads", "mode"})->Unit(benchmark::kMillisecond);
    for (int threads : {1, 8})
        for (int mode : {1, 2, 4}) b->Args({3000, threads, mode});
}

}  // namespace

BENCHMARK(BM_RelaxationStep)
    ->Args({250, 0, 4})
    ->Args({1000, 0, 4})
    ->Args({2000, 0, 4})
    ->Apply(at_three_thousand_beads);

BENCHMARK(BM_PairKernel)
    ->ComputeStatistics("min", least)
    ->ArgNames({"beads", "threads"})
    ->Args({3000, 1})
    ->Args({3000, 2})
    ->Args({3000, 4})
    ->Args({3000, 8})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PairKernelNaive)->ArgNames({"beads"})->Arg(3000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DenseTorusStep)->Apply(at_three_thousand_beads);
BENCHMARK(BM_DenseTorusMovingStep)->Apply(at_three_thousand_beads);
