// The Celtic designer: the full trace of a 100 x 100 plait (40,000 points, 19,800
// crossings), the CELT bytes of a 100 x 100 Mesh both ways and the 2,400 cells of a
// 20 x 20 x 20 box with their links.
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
