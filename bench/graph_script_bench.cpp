// One shortest-path request of the 3-D graphs: both breadth-first searches, the marking
// and the three scripts, between the trefoil and a 13-crossing knot over a sparse matrix
// (target under 30 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tangles/distance_engine.h"
#include "tangles/graph_script.h"
#include "tangles/rational_knots.h"

namespace {

// Each knot slot joined to a few slots further on, so that paths run across the table.
std::vector<uint8_t> path_bits() {
    std::vector<uint8_t> bits(kDistanceMatrixBytes, 0);
    const RationalKnotTable& t = rational_knot_table();
    for (int a = 0; a < kRationalKnotSlots; ++a)
        for (int step : {1, 7, 61}) {
            const int b = a + step;
            if (b >= kRationalKnotSlots || !is_rational_slot(t, a) || !is_rational_slot(t, b)) continue;
            for (const size_t i : {size_t(a) + 1504u * size_t(b), size_t(b) + 1504u * size_t(a)})
                bits[i / 8] |= uint8_t(1u << (i % 8));
        }
    return bits;
}

void BM_ShortestPathGraphScript(benchmark::State& state) {
    set_distance_matrix_bits(path_bits());
    const DistanceMatrix m = *loaded_distance_matrix();
    const std::string folder = std::filesystem::temp_directory_path().string();
    GraphRequest r;
    r.first = 3, r.second = 1, r.third = 377, r.fourth = 233;
    r.flags = kPathRequest3d | kPathRequestShortest | kPathRequestFlat;
    r.scratch_folder = folder;
    r.number = 99;
    FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state)
        if (!write_graph_script(
                m, rational_knot_table(), r, out,
                [](const std::string& p) { return std::fopen(p.c_str(), "w"); }, "bench")) {
            state.SkipWithError(distance_engine_error_text().c_str());
            break;
        }
    std::fclose(out);
    std::filesystem::remove(folder + "/__3drpImages99.pxs");
    std::filesystem::remove(folder + "/__3drpAnnote99.pxs");
}
BENCHMARK(BM_ShortestPathGraphScript)->Unit(benchmark::kMillisecond);

}  // namespace
