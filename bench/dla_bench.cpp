// DLA: a 1,000-step batch with 1,000 walkers and 10,000 segments, the stick test through
// the grid of segment midpoints. Target: under 1 s.
#include <benchmark/benchmark.h>

#include <vector>

#include "construct/dla.h"
#include "core/random.h"

namespace {

void BM_dla_batch_1000_walkers_10000_segments(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        reset_dla();
        sRand(3);
        for (int i = 0; i < 10000; i++) {
            const Point a{random_uniform(-5, 5), random_uniform(-5, 5), random_uniform(-5, 5)};
            add_dla_segment(a, Point{a.x + 0.05, a.y, a.z});
        }
        std::vector<Point> walkers;
        for (int i = 0; i < 1000; i++)
            walkers.push_back(Point{random_uniform(-6, 6), random_uniform(-6, 6), random_uniform(-6, 6)});
        set_dla_walkers(walkers);
        state.ResumeTiming();
        run_dla_batch(1000);
    }
}
BENCHMARK(BM_dla_batch_1000_walkers_10000_segments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
