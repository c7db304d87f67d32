// Saving and loading one component of 20,000 beads in each location format of the knot
// file and as plain text, through the commands' own workers: the staged write (image in
// memory, a new file renamed over the old) and the staged read included. Targets: 15 ms
// each way for the knot file, 50 ms for plain text.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/registration.h"
#include "core/home.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/load.h"
#include "io/save.h"
#include "model/bead_store.h"

namespace {

constexpr int kBeads = 20000;

// A folder of the benchmark's own, which is the read and write path; removed at exit.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pxbench.XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        if (!path.empty()) std::filesystem::current_path(path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// One closed trefoil-like curve of kBeads beads.
void build_long_knot() {
    release_store();
    allocate_beads(kBeads + 1022);
    allocate_components(102);
    Component& k = model::component_table[0];
    k.first_bead = 0;
    for (int i = 0; i < kBeads; i++) {
        const double t = 2 * M_PI * i / kBeads;
        model::bead_positions[i] = Point{20 * (std::sin(t) + 2 * std::sin(2 * t)),
                                         20 * (std::cos(t) - 2 * std::cos(2 * t)), -20 * std::sin(3 * t)};
    }
    k.last_bead = kBeads - 1;
    k.closed = 1;
    model::bead_count = kBeads;
    model::component_count = 1;
    rebuild_neighbour_arrays();
}

void set_up_once() {
    static bool done = false;
    if (done) return;
    done = true;
    static BenchFolder folder;
    core::graphics_on = 0;
    register_all_commands();
    reset_parameters();
    prm::verbose = 0;
    prm::silent = 1;
    core::read_path = {"."};
    core::write_path = {"."};
    core::temporary_location.clear();
}

const char* const kFormatWords[] = {"LOCF", "LOCS", "LOCC", "LOCD", "txt"};

std::string file_of(int format) { return std::string("bench_") + kFormatWords[format] + ".k"; }

void BM_save_knot(benchmark::State& state) {
    set_up_once();
    build_long_knot();
    const int format = static_cast<int>(state.range(0));
    state.SetLabel(kFormatWords[format]);
    const std::string name = file_of(format);
    for (auto _ : state) {
        if (!save_command_worker({name.c_str(), kFormatWords[format]})) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}

void BM_load_knot(benchmark::State& state) {
    set_up_once();
    build_long_knot();
    const int format = static_cast<int>(state.range(0));
    state.SetLabel(kFormatWords[format]);
    const std::string name = file_of(format);
    if (!save_command_worker({name.c_str(), kFormatWords[format]})) {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state) {
        if (!load_command_worker(name.c_str()) || model::bead_count != kBeads) {
            state.SkipWithError("the load failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_save_knot)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_knot)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
