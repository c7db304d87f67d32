// Frames of the knot drawer without a display: a 3000-bead knot as smooth tubes
// (ncurve 3, nsegments 12), the same knot open (with its end caps) under cylinders
// and beads, through the recording drawing set. The counter allocs_per_frame counts
// the heap allocations made inside the frames (none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_recorder.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

#include "bench_support.h"

// Every allocation of the benchmark program is counted. (g++ cannot see that this
// new and delete pair up and warns about malloc/free otherwise.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::heap_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void run_frames(benchmark::State& state, unsigned int mode, bool closed) {
    core::graphics_on = 0;
    reset_parameters();
    prm::verbose = 0;
    prm::ncurve = 3;
    prm::nsegments = 12;
    render::knot_drawing_mode = mode;
    bench::build_trefoil((int)state.range(0), closed);
    install_default_hooks();
    render::drawing_record.keep_quads = false;
    select_drawing_function("recording");
    draw_knot();  // the first frame applies the resolution
    long frames = 0, in_frames = 0;
    for (auto _ : state) {
        clear_drawing_record();
        const long before = bench::heap_allocations.load();
        draw_knot();
        in_frames += bench::heap_allocations.load() - before;
        benchmark::DoNotOptimize(render::drawing_record.quads);
        frames++;
    }
    state.counters["quads"] = (double)render::drawing_record.quads;
    state.counters["allocs_per_frame"] = frames ? (double)in_frames / frames : 0;
    select_drawing_function("nothing");
}

void BM_knot_drawer_smooth_tubes(benchmark::State& state) { run_frames(state, 0x1, true); }
BENCHMARK(BM_knot_drawer_smooth_tubes)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_knot_drawer_open_tube_cylinders_beads(benchmark::State& state) {
    run_frames(state, 0x1 | 0x2 | 0x10, false);
}
BENCHMARK(BM_knot_drawer_open_tube_cylinders_beads)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
