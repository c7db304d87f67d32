// The 3-D noise texture: one build is 4 x 64^3 noise evaluations (four octaves, each
// rebuilding its tables), as every load of a noise shader style runs it.
#include <benchmark/benchmark.h>

#include "render/gradient_noise.h"

namespace {

void BM_noise_texture_build(benchmark::State& state) {
    for (auto _ : state) {
        unsigned char* texels = fill_noise_texture();
        benchmark::DoNotOptimize(texels);
        if (!texels || texels[0] != 64) state.SkipWithError("wrong texel at the origin");
        delete[] texels;
    }
    state.counters["evaluations"] =
        4.0 * render::noise_texture_size * render::noise_texture_size * render::noise_texture_size;
}
BENCHMARK(BM_noise_texture_build)->Unit(benchmark::kMillisecond);

}  // namespace
