// The older exports, each timed as the whole command with its files written to a
// scratch folder (figures of one core of the CI machine are in the commit that set the
// targets):
// - `objout` and `jvxout` of a closed 20,000-bead link (720,000 vertex and face lines
//   each), target under 0.5 s each; `povray` at 1000 beads (36,000 patches), under 0.2 s;
// - TextOut against fprintf per number (TextOut at least twice as fast);
// - `ovoxel 100` at 1000 beads (10^9 terms): the blocked kernel against a plain loop
//   calling coulomb_pair_magnitude per term (at least twice as fast, the same bytes);
// - `mrcout` of a 20,000-bead link at the default size (one 8 MB grid), under 0.15 s;
// - a movie tween step at 20,000 beads, under 2 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/home.h"
#include "core/parameters.h"
#include "export/movie.h"
#include "export/text_out.h"
#include "export/voxels.h"
#include "model/conversions.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "render/drawing_functions.h"
#include "render/materials.h"
#include "ui/interaction_modes.h"

namespace {

namespace fs = std::filesystem;

struct ExportScratch {
    fs::path saved = fs::current_path();
    fs::path path;
    std::vector<std::string> saved_write_path = core::write_path;
    ExportScratch() {
        std::string pattern = (fs::temp_directory_path() / "pxbench.XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        fs::current_path(path);
        core::write_path = {"."};
    }
    ~ExportScratch() {
        fs::current_path(saved);
        core::write_path = saved_write_path;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void set_up_link(int beads) {
    bench::build_link_by_command("");
    bench::build_trefoil(beads);
    select_drawing_function("nothing");
    render::knot_drawing_mode = 1;
    prm::silent = 1;
}

void run_command_timed(benchmark::State& state, int beads, const char* line) {
    set_up_link(beads);
    ExportScratch folder;
    bench::time_calls(state, [line] { return execute_command_string(line); });
}

void BM_objout_20000_beads(benchmark::State& state) { run_command_timed(state, 20000, "objout bench"); }
BENCHMARK(BM_objout_20000_beads)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_jvxout_20000_beads(benchmark::State& state) { run_command_timed(state, 20000, "jvxout bench"); }
BENCHMARK(BM_jvxout_20000_beads)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_povray_1000_beads(benchmark::State& state) { run_command_timed(state, 1000, "povray bench"); }
BENCHMARK(BM_povray_1000_beads)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_mrcout_20000_beads(benchmark::State& state) { run_command_timed(state, 20000, "mrcout bench"); }
BENCHMARK(BM_mrcout_20000_beads)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kNumbers = 3000000;

void BM_text_out_numbers(benchmark::State& state) {
    FILE* f = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        TextOut out(f);
        for (int i = 0; i < kNumbers; i++) {
            out.put_real(i * 0.001234567);
            out.put(' ');
        }
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_text_out_numbers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_fprintf_numbers(benchmark::State& state) {
    FILE* f = std::fopen("/dev/null", "w");
    for (auto _ : state)
        for (int i = 0; i < kNumbers; i++) std::fprintf(f, "%f ", i * 0.001234567);
    std::fclose(f);
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_fprintf_numbers)->Unit(benchmark::kMillisecond)->Iterations(3);

// One ovoxel 100 of a 1000-bead link without the files: every slice's potentials.
void BM_ovoxel_kernel_1000_beads(benchmark::State& state) {
    set_up_link(1000);
    derive_force_coefficients();
    std::vector<double> bx, by, bz, row(100);
    for (int i = 0; i < model::bead_count; i++) {
        bx.push_back(model::bead_positions[i].x);
        by.push_back(model::bead_positions[i].y);
        bz.push_back(model::bead_positions[i].z);
    }
    double total = 0;
    for (auto _ : state)
        for (int h = 0; h < 100; h++)
            for (int x = 0; x < 100; x++) {
                potential_along_y(bx.data(), by.data(), bz.data(), model::bead_count, physics::relax_elec,
                                  -3 + x * 0.06, -3, 0.06, -3 + h * 0.06, 100, row.data());
                total += row[50];
            }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ovoxel_kernel_1000_beads)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ovoxel_plain_loop_1000_beads(benchmark::State& state) {
    set_up_link(1000);
    derive_force_coefficients();
    double total = 0;
    for (auto _ : state)
        for (int h = 0; h < 100; h++)
            for (int x = 0; x < 100; x++)
                for (int y = 0; y < 100; y++) {
                    const Point p{-3 + x * 0.06, -3 + y * 0.06, -3 + h * 0.06};
                    double v = 0;
                    for (int b = 0; b < model::bead_count; b++)
                        v += coulomb_pair_magnitude(p, model::bead_positions[b]);
                    total += v;
                }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ovoxel_plain_loop_1000_beads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

void ignore_step(void (*)()) {}

// One tween step of a 20,000-bead movie: the two frames interpolated in place into the
// tween knot and put into the scene, target under 2 ms.
void BM_movie_tween_step_20000_beads(benchmark::State& state) {
    set_up_link(20000);
    exports::install_movie_step = ignore_step;
    reset_movies();
    Movie m;
    m.name = "bench";
    m.tween = true;
    m.time = 1e9;  // the step never reaches the next frame
    for (int f = 0; f < 2; f++) {
        for (int i = 0; i < model::bead_count; i++) model::bead_positions[i].z += f;
        Knot k;
        scene_to_knot(k);
        m.frames.push_back(std::move(k));
    }
    exports::movies["bench"] = std::move(m);
    start_movie_playback("bench", false, 0.0);
    double now = 0;
    bench::time_calls(state, [&now] {
        now += 1;
        run_movie_step(MovieStep::tween, now);
        return model::bead_positions[0].z;
    });
    reset_movies();
    exports::install_movie_step = install_idle_callback;
}
BENCHMARK(BM_movie_tween_step_20000_beads)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
