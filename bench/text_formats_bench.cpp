// The plain-coordinate text format of one 20,000-bead component: writing it (format 3,
// the default coordinate conversion) and reading it back onto a staging that is then
// put in place, as a load does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"
#include "io/knot_file.h"
#include "io/text_formats.h"
#include "model/bead_store.h"

namespace {

constexpr int kBeads = 20000;

// One closed (3, 7) torus knot of the bead count, with coordinates of full precision.
void build_torus_knot() {
    core::graphics_on = 0;
    reset_parameters();
    prm::verbose = 0;
    prm::silent = 1;
    release_store();
    allocate_beads(kBeads + 1022);
    allocate_components(102);
    for (int i = 0; i < kBeads; i++) {
        const double t = 2 * M_PI * i / kBeads;
        const double r = 10 + 4 * std::cos(7 * t);
        model::bead_positions[i] = Point{r * std::cos(3 * t), r * std::sin(3 * t), 4 * std::sin(7 * t)};
    }
    model::bead_count = kBeads;
    model::component_count = 1;
    model::component_table[0].first_bead = 0;
    model::component_table[0].last_bead = kBeads - 1;
    model::component_table[0].closed = 1;
    rebuild_neighbour_arrays();
}

std::string plain_text() {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    prm::sformat = 3;
    write_text_knot(f);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

void BM_write_plain_text(benchmark::State& state) {
    build_torus_knot();
    prm::sformat = 3;
    for (auto _ : state) {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* f = open_memstream(&buffer, &size);
        benchmark::DoNotOptimize(write_text_knot(f));
        std::fclose(f);
        std::free(buffer);
    }
}
BENCHMARK(BM_write_plain_text)->Unit(benchmark::kMillisecond);

void BM_read_plain_text(benchmark::State& state) {
    build_torus_knot();
    std::string text = plain_text();
    for (auto _ : state) {
        FILE* f = fmemopen(text.data(), text.size(), "rb");
        StagedLink link;
        begin_staged_link(link, false);
        benchmark::DoNotOptimize(read_plain_coordinates(f, link) && commit_staged_link(link));
        std::fclose(f);
        benchmark::DoNotOptimize(model::bead_count);
    }
}
BENCHMARK(BM_read_plain_text)->Unit(benchmark::kMillisecond);

}  // namespace
