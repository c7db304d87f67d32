// One frame of the software accumulation buffer over a 1280 x 1024 window: the decay
// multiply, the weighted accumulate and the return that packs the result, without the
// read-back and the redraw of the window (no graphics here).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "render/accbuffer.h"
#include "render/image_readers.h"

namespace {

void BM_software_accumulation_frame(benchmark::State& state) {
    set_pixel_shifts_for_host();
    size_software_accumulation(1280, 1024);
    for (int i = 0; i < render::software_accumulation.pixel_count; i++)
        render::software_accumulation.pixels[i] = 0xff000000u | (uint32_t)(i * 2654435761u >> 8);
    for (auto _ : state) {
        pxAccum(GL_MULT, 0.9f);
        pxAccum(GL_ACCUM, 0.1f);
        pxAccum(GL_RETURN, 1.0f);
        benchmark::DoNotOptimize(render::software_accumulation.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = render::software_accumulation.pixel_count;
    size_software_accumulation(0, 0);
}
BENCHMARK(BM_software_accumulation_frame)->Unit(benchmark::kMillisecond);

}  // namespace
