// Cost of the crossing measures on torus knots of thousands of edges: the exact writhe
// and average crossing number (every pair of edges), the crossing finder with its
// records and chains, the quick crossing count along z, and the commands that check the
// limits before they find the crossings. Reports milliseconds per call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/registration.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/crossings.h"
#include "physics/writhe.h"

#include "bench_support.h"

namespace {

void BM_AcnExact(benchmark::State& state) {
    bench::build_link_by_command(("torus 5 7 " + std::to_string(state.range(0))).c_str());
    bench::time_calls(state, [] { return compute_acn_exact(); });
}
BENCHMARK(BM_AcnExact)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same sums pair by pair, as a plain loop computes them.
void BM_AcnByPairs(benchmark::State& state) {
    bench::build_link_by_command(("torus 5 7 " + std::to_string(state.range(0))).c_str());
    bench::time_calls(state, [] {
        double acn, writhe;
        compute_acn_and_writhe_by_pairs(acn, writhe);
        return acn;
    });
}
BENCHMARK(BM_AcnByPairs)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_CrossingFinder(benchmark::State& state, const char* command) {
    bench::build_link_by_command(command);
    bench::time_calls(state, [] { return count_current_crossings(); });
}
BENCHMARK_CAPTURE(BM_CrossingFinder, torus_5_7_3000, "torus 5 7 3000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossingFinder, torus_2_333_4000, "torus 2 333 4000")->Unit(benchmark::kMillisecond);

void BM_QuickCount(benchmark::State& state, const char* command) {
    bench::build_link_by_command(command);
    bench::time_calls(state, [] { return count_projection_crossings(Point{0, 0, 1}); });
}
BENCHMARK_CAPTURE(BM_QuickCount, torus_5_7_3000, "torus 5 7 3000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuickCount, torus_2_333_4000, "torus 2 333 4000")->Unit(benchmark::kMillisecond);

// A whole command: the limits (with their count along z) and then the crossings.
void BM_CrossingCommand(benchmark::State& state, const char* command) {
    bench::build_link_by_command("torus 2 3 3000");
    bench::time_calls(state, [command] {
        execute_command_string(command);
        return model::bead_count;
    });
}
BENCHMARK_CAPTURE(BM_CrossingCommand, gauss_torus_2_3_3000, "gauss")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossingCommand, dowker_torus_2_3_3000, "dowker")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossingCommand, writhe_torus_2_3_3000, "writhe")->Unit(benchmark::kMillisecond);

}  // namespace
