// The Celtic designer: the full trace of a 100 x 100 plait (40,000 points, 19,800
// crossings) and the CELT bytes of a 100 x 100 Mesh both ways.
#include <benchmark/benchmark.h>

#include <string>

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
