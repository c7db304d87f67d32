// Cost of bead clusters in a relaxation step: an open chain of 2000 beads with the
// default forces and collision test, stepped alternately with its 10 clusters of 3
// beads and with the clusters switched off (cluster_count 0), so both see the same
// configurations. Reports milliseconds per step of each and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/clusters.h"
#include "physics/relaxation.h"
#include "physics/relaxation_state.h"

namespace {

// An open helix of n beads with edges of about the given length, 21 beads a turn.
void build_chain(int n, double edge) {
    release_store();
    reset_parameters();
    core::graphics_on = 0;
    allocate_beads(n + 10);
    allocate_components(4);
    const double turn = 0.3, rise = edge * 0.2;
    const double radius = edge * std::sqrt(1 - 0.04) / (2 * std::sin(turn / 2));
    for (int k = 0; k < n; k++)
        model::bead_positions[k] = Point{radius * std::cos(turn * k), radius * std::sin(turn * k), rise * k};
    Component& c = model::component_table[0];
    c.first_bead = 0, c.last_bead = n - 1, c.closed = 0;
    model::component_count = 1, model::bead_count = n;
    model::cluster_count = 0;
    rebuild_neighbour_arrays();
    for (int b = 0; b < n; b++) model::bead_rmass[b] = 1.0;
}

// Clusters of three beads spread along the chain, each joining three neighbouring turns
// of the helix (a turn is 21 beads), so the glue stretches only a few edges a little.
void glue_clusters(int clusters) {
    prm::verbose = 0;
    const int stride = model::bead_count / clusters, turn = 21;
    for (int k = 0; k < clusters; k++) {
        const int a = 10 + k * stride;
        glue_beads(a, a + turn);
        glue_beads(a, a + 2 * turn);
    }
}

double timed_step() {
    const auto start = std::chrono::steady_clock::now();
    physics::relaxation_running = 1;
    relaxation_step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_RelaxationStepWithClusters(benchmark::State& state) {
    build_chain(2000, 0.4);
    reset_relaxation_defaults();  // default forces, collision mode 4
    glue_clusters(10);
    const int clusters = model::cluster_count;
    core::program_running = 1;
    double with = 0, without = 0;
    for (auto _ : state) {
        model::cluster_count = 0;
        without += timed_step();
        model::cluster_count = clusters;
        with += timed_step();
        benchmark::DoNotOptimize(model::bead_positions[0]);
    }
    state.counters["clusters"] = clusters;
    state.counters["ms_without"] = benchmark::Counter(without, benchmark::Counter::kAvgIterations);
    state.counters["ms_with"] = benchmark::Counter(with, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = without > 0 ? with / without : 0;
    core::program_running = 0;
    physics::relaxation_running = 0;
}

// The cluster pass alone: every member's sum over the chain and the moves. Reports
// nanoseconds per bead visited by the members' sums.
void BM_ClusterPass(benchmark::State& state) {
    build_chain(2000, 0.4);
    reset_relaxation_defaults();
    derive_force_coefficients();
    glue_clusters(10);
    int members = 0;
    for (int b = 0; b < model::bead_count; b++) members += model::bead_flags[b] > 0;
    for (auto _ : state) {
        run_cluster_pass();
        benchmark::DoNotOptimize(model::bead_positions[0]);
    }
    state.counters["ns_per_bead"] =
        benchmark::Counter((double)members * model::bead_count * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ClusterPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelaxationStepWithClusters)->Unit(benchmark::kMillisecond)->MinTime(2.0);
