// The Delaunay triangulation of 20,000 random points with its buffers reused, as the
// knot drawer's layer D recomputes it every frame. Target: at most 20 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "construct/delaunay.h"

namespace {

void BM_delaunay_20000_points(benchmark::State& state) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-100, 100);
    std::vector<double> c(40000);
    for (double& v : c) v = u(rng);
    DelaunayTriangulation d;
    d.triangulate(c);
    for (auto _ : state) {
        d.triangulate(c);
        benchmark::DoNotOptimize(d.triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(d.triangle_count());
}
BENCHMARK(BM_delaunay_20000_points)->Unit(benchmark::kMillisecond);

}  // namespace
