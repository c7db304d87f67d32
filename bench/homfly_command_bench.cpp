// The HOMFLY polynomial end to end, as the user asks for it: `homfly` on 10.132 through the
// Lua route (the scripts, the capture of `gauss`, our program started on a scratch file;
// at most 30 ms), `id` on it (the same and the table's lookup; at most 50 ms), and the
// legacy route (the crossing-data file, the program on a pipe, its answer read) on
// `torus 4 7` (21 crossings, at most 50 ms) and `torus 5 6` (24 crossings, at most 1 s):
// process start and reading included. Reports milliseconds per call.
#include <benchmark/benchmark.h>

#include <string>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "physics/crossings.h"
#include "physics/homfly.h"

#include "bench_support.h"

namespace {

// This source tree's home: its scripts on the read path, its program in resource/linux.
void use_source_home() {
    core::installation_folder = std::string(PLEXORUM_SOURCE_DIR) + "/home";
    core::resource_folder = core::installation_folder + "/resource";
    core::read_path = {".", core::installation_folder + "/basic", core::installation_folder + "/utilities"};
    core::write_path = {"."};
    if (core::scratch_folder.empty()) choose_scratch_folder();  // the crossing-data file's folder
}

void BM_HomflyCommand(benchmark::State& state, const char* load, const char* command, bool legacy) {
    use_source_home();
    bench::build_link_by_command(load);
    state.counters["crossings"] = count_current_crossings();
    physics::homfly_settings.legacy = legacy;
    // not silent: the scripts read the link's code from what `gauss' prints (the program's
    // output goes to /dev/null here)
    bench::time_calls(state, [command] {
        execute_command_string(command);
        return 0;
    });
    physics::homfly_settings.legacy = false;
}
BENCHMARK_CAPTURE(BM_HomflyCommand, lua_route_10_132, "load 10.132", "homfly", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomflyCommand, id_10_132, "load 10.132", "id", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomflyCommand, legacy_route_torus_4_7, "torus 4 7", "homfly", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomflyCommand, legacy_route_torus_5_6, "torus 5 6", "homfly", true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
