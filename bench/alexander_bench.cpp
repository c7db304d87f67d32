// Cost of a determinant through the converter: the crossing data written, PX-alex
// started on them and its answer read back (`alex -1`), on torus knots of about 40 and
// 100 crossings. Reports milliseconds per call.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/registration.h"
#include "core/commands.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/alexander.h"
#include "model/bead_store.h"
#include "physics/crossings.h"

#include "bench_support.h"

namespace {

void build_knot(const char* command) {
    bench::build_link_by_command(command);
    // the converter of this source tree's home
    core::executable_path = {std::string(PLEXORUM_SOURCE_DIR) + "/home/resource/linux"};
}

void BM_DeterminantThroughConverter(benchmark::State& state, const char* command) {
    build_knot(command);
    state.counters["crossings"] = count_current_crossings();
    prm::silent = 1;
    bench::time_calls(state, [] { return alexander_command_worker(-1); });
    prm::silent = 0;
}
BENCHMARK_CAPTURE(BM_DeterminantThroughConverter, torus_5_11_44_crossings, "torus 5 11 2000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeterminantThroughConverter, torus_2_101_101_crossings, "torus 2 101 2000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeterminantThroughConverter, torus_5_26_104_crossings, "torus 5 26 3000")
    ->Unit(benchmark::kMillisecond);

}  // namespace
