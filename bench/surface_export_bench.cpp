// Surface exports of a 20000-bead closed (2, 3) torus knot, each timed as the whole
// command with its files written to a scratch folder:
// - binary `stlout` (twist fixing, one frame of 720000 tube quads, 1440000 facets),
//   target under 1 s;
// - `export` (the tube mesh generator at 4 rings per bead: 960000 quads), target under
//   1.5 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/files.h"
#include "core/home.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "export/obj_export.h"
#include "export/stl.h"
#include "render/drawing_functions.h"
#include "render/materials.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder made the working folder (and the write path) for the benchmark's
// run, then removed with its files.
struct ScratchFolder {
    fs::path saved = fs::current_path();
    fs::path path;
    std::vector<std::string> saved_write_path = core::write_path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "pxbench.XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        fs::current_path(path);
        core::write_path = {"."};
    }
    ~ScratchFolder() {
        fs::current_path(saved);
        core::write_path = saved_write_path;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void set_up_link() {
    bench::build_link_by_command("");
    bench::build_trefoil(20000);
    select_drawing_function("nothing");
    render::knot_drawing_mode = 1;
}

void BM_binary_stlout_20000_beads(benchmark::State& state) {
    set_up_link();
    ScratchFolder folder;
    reset_stl_options();
    exports::stl_flavour = kStlBinary;
    bench::time_calls(state, [] {
        write_stl_file("bench");
        return exports::stl_facets;
    });
    if (exports::stl_facets != 1440000) state.SkipWithError("wrong facet count");
    state.counters["facets"] = (double)exports::stl_facets;
}
BENCHMARK(BM_binary_stlout_20000_beads)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_obj_export_20000_beads(benchmark::State& state) {
    set_up_link();
    ScratchFolder folder;
    exports::export_materials = 1;
    bench::time_calls(state, [] {
        export_obj_file("bench");
        return exports::export_vertices.size();
    });
    if (exports::export_components.empty() || exports::export_components[0].quad_count != 960000)
        state.SkipWithError("wrong quad count");
    else
        state.counters["quads"] = (double)exports::export_components[0].quad_count;
}
BENCHMARK(BM_obj_export_20000_beads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
