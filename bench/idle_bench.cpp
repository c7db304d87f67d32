// One call of the view window's idle callback in normal navigation: the idle line runs
// once and, as nothing is dirty, no redisplay is posted. A rate of 50,000 calls a
// second or more leaves the idle command far above the frame rate.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "ui/idle.h"

namespace {

void BM_idle_call(benchmark::State& state) {
    static bool registered = false;
    if (!registered) register_all_commands(), registered = true;
    set_idle_command("par0 = 1");
    for (auto _ : state) {
        run_idle_command();
        prm::dirty = prm::locdirty = 0;
    }
    state.SetItemsProcessed(state.iterations());
    set_idle_command(nullptr);
}
BENCHMARK(BM_idle_call)->Unit(benchmark::kMicrosecond);

}  // namespace
