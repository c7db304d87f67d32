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

#include "bench_support.h"

namespace {

void BM_closed_tube_through_recorder(benchmark::State& state) {
    core::graphics_on = 0;
    reset_parameters();
    prm::verbose = 0;
    prm::ncurve = 3;
    prm::nsegments = 12;
    render::knot_drawing_mode = 1;
    const int beads = (int)state.range(0);
    bench::build_trefoil(beads);
    install_default_hooks();
    render::drawing_record.keep_quads = false;
    select_drawing_function("recording");
    for (auto _ : state) {
        clear_drawing_record();
        draw_knot();
        benchmark::DoNotOptimize(render::drawing_record.quads);
    }
    if (render::drawing_record.quads != 36L * beads) state.SkipWithError("wrong quad count");
    state.counters["quads"] = (double)render::drawing_record.quads;
    select_drawing_function("nothing");
}
BENCHMARK(BM_closed_tube_through_recorder)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
