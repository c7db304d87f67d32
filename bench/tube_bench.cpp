// Tube generation: the smooth tube of a 3000-bead closed knot at ncurve 3 and
// nsegments 12 (108000 quads) through the knot drawer and the recording drawing set,
// so the time is the sweep and the hooks, without a display.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_recorder.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

namespace {

// A (2, 3) torus knot of n beads as one closed component.
void build_trefoil(int n) {
    release_store();
    allocate_beads(n + 1022, 1);
    allocate_components(102, 1);
    Component& k = component_table[0];
    k.first_bead = 0;
    for (int i = 0; i < n; i++) {
        const double t = 2 * M_PI * i / n, r = 2 + std::cos(3 * t);
        bead_positions[i] = Point{r * std::cos(2 * t), r * std::sin(2 * t), std::sin(3 * t)};
    }
    bead_count = n;
    k.last_bead = n - 1;
    k.closed = 1;
    component_count = 1;
    rebuild_component_neighbours(0);
    write_store_mirrors();
}

void BM_closed_tube_through_recorder(benchmark::State& state) {
    graphics_on = 0;
    reset_parameters();
    prm::verbose = 0;
    prm::ncurve = 3;
    prm::nsegments = 12;
    knot_drawing_mode = 1;
    const int beads = (int)state.range(0);
    build_trefoil(beads);
    install_default_hooks();
    drawing_record.keep_quads = false;
    select_drawing_function("recording");
    for (auto _ : state) {
        clear_drawing_record();
        draw_knot();
        benchmark::DoNotOptimize(drawing_record.quads);
    }
    if (drawing_record.quads != 36L * beads) state.SkipWithError("wrong quad count");
    state.counters["quads"] = (double)drawing_record.quads;
    select_drawing_function("nothing");
}
BENCHMARK(BM_closed_tube_through_recorder)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
