// The Celtic designer: the full trace of a 100 x 100 plait (40,000 points, 19,800
// crossings), the CELT bytes of a 100 x 100 Mesh both ways and the 2,400 cells of a
// 20 x 20 x 20 box with their links; a star of 4,800 cells and the strokes of a designer
// frame of the traced 100 x 100 plait.
#include <benchmark/benchmark.h>

#include <string>

#include "celtic/box.h"
#include "celtic/cells.h"
#include "celtic/section.h"
#include "celtic/trace.h"
#include "core/parameters.h"

namespace {

void make_plait(int side) {
    CelticGridRequest r;
    r.columns = r.rows = side;
    r.radius_given = true;
    celtic_primary_grid(r);
}

void BM_celtic_trace_100x100(benchmark::State& state) {
    make_plait(100);
    prm::verbose = 0;
    for (auto _ : state) benchmark::DoNotOptimize(complete_knot_diagram());
    state.counters["crossings"] = celtic::crossing_count;
}
BENCHMARK(BM_celtic_trace_100x100)->Unit(benchmark::kMillisecond);

void BM_celtic_mesh_section_100x100(benchmark::State& state) {
    make_plait(100);
    CelticDesign mesh = celtic::design;
    mesh.grid_type = "Mesh";
    for (auto _ : state) {
        const std::string bytes = encode_celt_section(mesh);
        CelticDesign back;
        benchmark::DoNotOptimize(decode_celt_section(bytes, 2.0, back));
    }
}
BENCHMARK(BM_celtic_mesh_section_100x100)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_celtic_box_20x20x20(benchmark::State& state) {
    prm::verbose = 0;
    for (auto _ : state) benchmark::DoNotOptimize(build_celtic_box_stream(20, 20, 20, 63));
}
BENCHMARK(BM_celtic_box_20x20x20)->Unit(benchmark::kMillisecond);

}  // namespace

#include "celtic/designer.h"
#include "celtic/star.h"

namespace {

// A star of 12 kites of 20 x 20 cells (4,800 cells) with its links.
void BM_celtic_star_12x20(benchmark::State& state) {
    prm::verbose = 0;
    for (auto _ : state) benchmark::DoNotOptimize(build_celtic_star_stream(12, 20, 2, 0));
}
BENCHMARK(BM_celtic_star_12x20)->Unit(benchmark::kMillisecond);

// The strokes of one designer frame of a traced 100 x 100 plait, every layer shown.
void BM_celtic_frame_100x100(benchmark::State& state) {
    make_plait(100);
    prm::verbose = 0;
    complete_knot_diagram();
    celtic::show_grids = 127;
    for (auto _ : state) benchmark::DoNotOptimize(build_celtic_frame());
}
BENCHMARK(BM_celtic_frame_100x100)->Unit(benchmark::kMillisecond);

}  // namespace
