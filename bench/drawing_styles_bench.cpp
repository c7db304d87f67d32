// Frames of the knot drawer without a display under the tube drawing styles: a
// 3000-bead knot as smooth tubes (ncurve 3, nsegments 12) with the sets "normal",
// "spectrum" and "broken", and the SE style at 500 beads. The styles add a little
// work per quad; SE computes every corner's colour from every bead, so its frame
// costs 4 x quads x beads light terms (quads = beads x ncurve x nsegments).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

#include "bench_support.h"

namespace {

void run_styled_frames(benchmark::State& state, const char* set) {
    core::graphics_on = 0;
    reset_parameters();
    prm::verbose = 0;
    prm::ncurve = 3;
    prm::nsegments = 12;
    render::knot_drawing_mode = kDrawSmoothTubes;
    bench::build_trefoil((int)state.range(0));
    install_default_hooks();
    register_drawing_style_sets();
    select_drawing_function(set);
    draw_knot();  // the first frame applies the resolution
    for (auto _ : state) {
        draw_knot();
        benchmark::DoNotOptimize(render::style_colour);
    }
    select_drawing_function("nothing");
}

void BM_style_normal(benchmark::State& state) { run_styled_frames(state, "normal"); }
BENCHMARK(BM_style_normal)->Arg(3000)->Unit(benchmark::kMillisecond);
void BM_style_spectrum(benchmark::State& state) { run_styled_frames(state, "spectrum"); }
BENCHMARK(BM_style_spectrum)->Arg(3000)->Unit(benchmark::kMillisecond);
void BM_style_broken(benchmark::State& state) { run_styled_frames(state, "broken"); }
BENCHMARK(BM_style_broken)->Arg(3000)->Unit(benchmark::kMillisecond);
void BM_style_SE(benchmark::State& state) { run_styled_frames(state, "SE"); }
BENCHMARK(BM_style_SE)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
