// Cost of the scenery: the sphere's colour per triangle (a crossing count of the whole
// link along the triangle's direction) at 100 and 1000 beads, reported as triangles per
// second; and the depth sort of 1000 entities with their projection, which allocates
// nothing after the first frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_support.h"
#include "scenery/eobj.h"
#include "scenery/scenery.h"
#include "scenery/scenery_sphere.h"

namespace {

void BM_ScenerySphereTriangles(benchmark::State& state) {
    bench::build_trefoil((int)state.range(0));
    scenery::scenery_sphere_settings.crossings = nullptr;
    const Point a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1};
    double turn = 0;
    for (auto _ : state) {
        // A new direction per triangle, as the subdivision hands them over.
        turn += 0.001;
        const Point ta{std::cos(turn), std::sin(turn), 0.1};
        double hue, alpha;
        scenery_sphere_colour(ta, b, c, &hue, &alpha);
        benchmark::DoNotOptimize(hue);
        benchmark::DoNotOptimize(a);
    }
    state.counters["triangles/s"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScenerySphereTriangles)->Arg(100)->Arg(1000);

void BM_ScenerySort(benchmark::State& state) {
    bench::fresh_quiet_store(100, 10);
    scenery_init();
    EobjObject* object = parse_eobj_text("# box\n2\n0 0 0\n1 1 1\np 0 1\n", kEobjHasAlpha, 1);
    for (int i = 0; i < state.range(0); i++)
        attach_scenery_entity(object, 0, Point{std::sin(i * 1.7), std::cos(i * 0.3), std::sin(i * 0.11)}, 0,
                              0, false);
    scenery_sort();  // the first frame sizes the scratch array
    bench::time_calls(state, [] {
        scenery_sort();
        return scenery::scenery_head;
    });
    scenery_init();
}
BENCHMARK(BM_ScenerySort)->Arg(1000);

}  // namespace
