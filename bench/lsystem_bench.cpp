// L-systems: the 8th generation of the Koch rule (781,249 characters), each generation's
// length counted before it is built. Target: at most 10 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "construct/lsystem.h"

namespace {

void BM_lsystem_koch_generation_8(benchmark::State& state) {
    LSystem koch;
    koch.axiom = "F";
    koch.rules['F'] = "F+F-F-F+F";
    std::string out;
    for (auto _ : state) {
        produce_lsystem(koch, 8, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["characters"] = static_cast<double>(out.size());
}
BENCHMARK(BM_lsystem_koch_generation_8)->Unit(benchmark::kMillisecond);

}  // namespace
