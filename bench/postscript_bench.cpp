// The PostScript writer on a closed 20,000-bead trefoil as smooth tubes (ncurve 3,
// nsegments 12): psmode 0 records, sorts and writes 720,000 shaded fragments; psmode 40
// writes one string piece per bead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/drawing_hooks.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

#include "bench_support.h"

namespace {

void run_pictures(benchmark::State& state, int mode) {
    bench::build_link_by_command("");
    bench::build_trefoil(20000);
    prm::verbose = 0;
    prm::smart = 0;
    prm::ncurve = 3;
    prm::nsegments = 12;
    prm::psmode = mode;
    prm::psbackface = 0;  // every quad of the tubes becomes a fragment
    render::knot_drawing_mode = kDrawSmoothTubes;
    install_default_hooks();
    core::write_path = {"/tmp"};
    core::resource_folder = PLEXORUM_SOURCE_DIR "/home/resource";  // the string prologs
    const std::string name = "plexorum_postscript_bench_" + std::to_string(mode);
    const std::string line = "psout " + name;
    bench::time_calls(state, [&] { return execute_command_string(line.c_str()); });
    std::remove(("/tmp/" + name + ".eps").c_str());
}

void BM_psout_shaded(benchmark::State& state) { run_pictures(state, 0); }
BENCHMARK(BM_psout_shaded)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_psout_strings(benchmark::State& state) { run_pictures(state, 40); }
BENCHMARK(BM_psout_strings)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
