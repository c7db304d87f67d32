// Tube mesh sweep: a 3000-bead closed (2, 3) torus knot swept with a 12-point named
// cross-section at the record's ring count (3, drawn as 4), through hooks that only
// count, so the time is the sweep itself (144000 quads).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/tube_mesh.h"
#include "render/xsection.h"

#include "bench_support.h"

namespace {

long mesh_quads = 0, mesh_vertices = 0, mesh_normals = 0;
void count_quad() { mesh_quads++; }
void count_nothing() {}
void count_vertex(const double*) { mesh_vertices++; }
void count_normal(const double*) { mesh_normals++; }

void BM_closed_tube_mesh_counting_hooks(benchmark::State& state) {
    core::graphics_on = 0;
    reset_parameters();
    prm::verbose = 0;
    const int beads = (int)state.range(0);
    bench::build_trefoil(beads);
    std::vector<Point> section;
    for (int i = 0; i < 12; i++) {
        const double a = 2 * M_PI * i / 12, r = i % 2 ? 6 : 10;  // a twelve-pointed star
        section.push_back(Point{r * std::cos(a), r * std::sin(a), 0});
    }
    install_cross_section("star", section, {});
    Component& k = model::component_table[0];
    std::snprintf(k.cross_section, sizeof k.cross_section, "star");
    set_tube_mesh_hooks(TubeMeshHooks{nullptr, count_quad, count_nothing, count_nothing, count_nothing,
                                      count_vertex, count_normal});
    for (auto _ : state) {
        mesh_quads = mesh_vertices = mesh_normals = 0;
        draw_component_tube_mesh(k);
        benchmark::DoNotOptimize(mesh_vertices);
    }
    if (mesh_quads != 4L * beads * 12 || mesh_vertices != 4 * mesh_quads)
        state.SkipWithError("wrong quad count");
    state.counters["quads"] = (double)mesh_quads;
    set_tube_mesh_hooks(TubeMeshHooks{});
    clear_cross_sections();
}
BENCHMARK(BM_closed_tube_mesh_counting_hooks)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
