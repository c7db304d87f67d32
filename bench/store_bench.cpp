// The bead store's structural edits: deleting one component must stay linear in the
// number of beads (the knot round trip and the per-bead arrays), and the edge-pair
// iterator that every measure runs on.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/store_edit.h"

namespace {

// A link of `components` closed rings sharing `beads` beads, side by side.
void build_rings(int beads, int components) {
    release_store();
    allocate_beads(2 * beads + 1022);  // room for splitting every edge
    allocate_components(components + 102);
    model::bead_count = model::component_count = 0;
    for (int c = 0; c < components; c++) {
        const int n = beads / components + (c < beads % components ? 1 : 0);
        Component& k = model::component_table[c];
        k.first_bead = model::bead_count;
        for (int i = 0; i < n; i++) {
            const double a = 2 * M_PI * i / n;
            model::bead_positions[model::bead_count++] = Point{3.0 * c + std::cos(a), std::sin(a), 0.0};
        }
        k.last_bead = model::bead_count - 1;
        k.closed = 1;
        rebuild_component_neighbours(c);
        model::component_count++;
    }
    write_store_mirrors();
}

void set_up_once() {
    static bool done = false;
    if (done) return;
    done = true;
    core::graphics_on = 0;
    reset_parameters();
    prm::verbose = 0;
    prm::silent = 1;
}

// Deleting the middle component: beads, components as arguments.
void BM_delete_component(benchmark::State& state) {
    set_up_once();
    const int beads = (int)state.range(0), components = (int)state.range(1);
    for (auto _ : state) {
        state.PauseTiming();
        build_rings(beads, components);
        state.ResumeTiming();
        delete_component(components / 2);
        benchmark::DoNotOptimize(model::bead_count);
    }
    state.SetComplexityN(beads);
}
BENCHMARK(BM_delete_component)->Args({5000, 1000})->Args({20000, 1000})->Unit(benchmark::kMicrosecond);

// Deleting one bead of the first component: every per-bead array behind it moves.
void BM_delete_bead(benchmark::State& state) {
    set_up_once();
    const int beads = (int)state.range(0);
    build_rings(beads, 10);
    for (auto _ : state) {
        if (component_bead_count(0) <= prm::dbmin + 1) {
            state.PauseTiming();
            build_rings(beads, 10);
            state.ResumeTiming();
        }
        remove_bead_slot(1);
    }
    state.SetComplexityN(beads);
}
BENCHMARK(BM_delete_bead)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Splitting every edge once and renumbering.
void BM_split_every_edge(benchmark::State& state) {
    set_up_once();
    const int beads = (int)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        build_rings(beads, 100);
        state.ResumeTiming();
        split_cylinders(SplitForm::every_edge);
    }
    state.SetComplexityN(beads);
}
BENCHMARK(BM_split_every_edge)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Visiting every pair of non-adjacent edges of a 2000-bead link.
void BM_edge_pairs(benchmark::State& state) {
    set_up_once();
    build_rings(2000, (int)state.range(0));
    for (auto _ : state) {
        double sum = 0;
        for_each_edge_pair(
            [&](int j, int, int k, int) { sum += model::bead_positions[j].x * model::bead_positions[k].y; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_edge_pairs)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
