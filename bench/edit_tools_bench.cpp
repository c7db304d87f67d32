// Costs of edit mode's mouse events. The join-candidate search of one drag event: 1,000
// open arcs of 10 beads scattered in a cube of side 60 (fixed seed), the picked bead
// on the first arc, the view an orthographic projection of the cube onto an 800 x 800
// window; the target is at most 200 microseconds per search. The pick of one event
// over a (2, 3) torus knot of 20,000 beads and its edges, with the handles shown; the
// target is at most 1 millisecond per pick.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/random.h"
#include "model/bead_store.h"
#include "ui/edit_drag.h"
#include "ui/edit_tools.h"
#include "ui/select.h"

#include "bench_support.h"

namespace {

void build_open_arcs(int arcs, int beads) {
    bench::fresh_quiet_store(arcs * beads + 100, arcs + 10);
    sRand(11);
    for (int a = 0; a < arcs; a++) {
        const double x = random_uniform(-30, 30), y = random_uniform(-30, 30), z = random_uniform(-30, 30);
        Component& c = model::component_table[model::component_count];
        c.first_bead = model::bead_count;
        for (int k = 0; k < beads; k++)
            model::bead_positions[model::bead_count++] = Point{x + 0.5 * k, y + 0.2 * k, z};
        c.last_bead = model::bead_count - 1;
        c.closed = 0;
        rebuild_component_neighbours(model::component_count++);
    }
    write_store_mirrors();
}

void BM_JoinCandidateSearch(benchmark::State& state) {
    build_open_arcs(1000, 10);
    const double s = 1.0 / 32;
    const double mvp[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, -s, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, 800, 800};
    ui::join_open_ends = 1;
    ui::pick.kind = ui::kPickBead;
    ui::pick.index = 9;
    double microseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        find_join_candidate_with(mvp, viewport);
        benchmark::DoNotOptimize(ui::join_candidate_a);
        microseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us"] = benchmark::Counter(microseconds, benchmark::Counter::kAvgIterations);
    ui::pick.kind = ui::kPickNone;
    ui::pick.index = -1;
}
BENCHMARK(BM_JoinCandidateSearch)->Unit(benchmark::kMicrosecond);

void BM_PickOverTwentyThousandBeads(benchmark::State& state) {
    bench::build_trefoil(20000);
    const double s = 1.0 / 4;
    const double mvp[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, -s, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, 800, 800};
    ui::select_display_flags = 15;
    set_select_targets("bc");
    double microseconds = 0;
    int k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pick_element_with(mvp, viewport, 300 + (k++ % 200), 400);
        benchmark::DoNotOptimize(ui::pick.index);
        microseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us"] = benchmark::Counter(microseconds, benchmark::Counter::kAvgIterations);
    ui::pick.kind = ui::kPickNone;
    ui::pick.index = -1;
}
BENCHMARK(BM_PickOverTwentyThousandBeads)->Unit(benchmark::kMicrosecond);

}  // namespace
