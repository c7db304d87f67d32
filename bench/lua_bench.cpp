// The Lua engine's two paths that run often: capturePX of a command that prints one line
// (at least 50,000 calls a second), and an empty relax hook, called twice a relaxation
// step (at most 2 microseconds added per step).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/output.h"
#include "physics/relaxation.h"

namespace {

// The default VM, made quietly (the init script may be missing from the read path here).
void quiet_vm_with(const char* chunk) {
    bench::fresh_quiet_store(100, 4);
    execute_command_string("lua close");
    prm::silent = 1;
    execute_command_string("lua . x = 0");
    prm::silent = 0;
    execute_command_string(chunk);
}

void BM_capturePX_echo(benchmark::State& state) {
    quiet_vm_with("lua . \"function captures(n) for i = 1, n do capturePX('echo x') end end\"");
    constexpr int kCalls = 1000;
    for (auto _ : state) execute_command_string("lua . captures(1000)");
    state.SetItemsProcessed(state.iterations() * kCalls);
    execute_command_string("lua close");
}
BENCHMARK(BM_capturePX_echo)->Unit(benchmark::kMillisecond);

void BM_empty_relax_hook(benchmark::State& state) {
    quiet_vm_with("lua . \"function nothing(phase) end\"");
    execute_command_string("lua relax nothing");
    for (auto _ : state) {
        physics::lua_relax_hook(0);
        physics::lua_relax_hook(1);
    }
    state.SetItemsProcessed(state.iterations());  // steps
    execute_command_string("reset");
    execute_command_string("lua close");
}
BENCHMARK(BM_empty_relax_hook)->Unit(benchmark::kNanosecond);

}  // namespace
