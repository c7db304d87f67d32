// The older PostScript method's sort: 10^6 raw fragment lines of a tube style (about
// 100 MB) ordered on disk with 32 MB of lines held at a time, so the lines go through
// sorted runs merged from scratch files. The whole sort should take under 4 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "export/postscript_line_sort.h"
#include "export/postscript_writer.h"

#include "bench_support.h"

namespace {

const std::string kRaw = "/tmp/plexorum_postscript_old_bench_raw";
const std::string kSorted = kRaw + "B";

// Writes the raw lines once: quads at random depths, with the 21 level markers.
void write_raw_lines(int count) {
    FILE* f = std::fopen(kRaw.c_str(), "w");
    if (!f) return;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> depth(-3000, 4000), page(36, 576), shade(0, 1);
    PostscriptFragment fr;
    for (int a = -10; a <= 10; a++) {
        fr = PostscriptFragment{};
        fr.depth = 400.0 * a + 400, fr.x[0] = a, fr.component = -1;
        write_raw_fragment_line(f, fr, 0);
    }
    for (int i = 21; i < count; i++) {
        fr = PostscriptFragment{};
        fr.depth = depth(random);
        for (int c = 0; c < 4; c++)
            fr.x[c] = page(random), fr.y[c] = page(random), fr.shade[c] = shade(random);
        fr.component = i % 3;
        write_raw_fragment_line(f, fr, 0);
    }
    std::fclose(f);
}

void BM_PostscriptOldMethodSort(benchmark::State& state) {
    static bool written = false;
    if (!written) {
        write_raw_lines(1000000);
        written = true;
    }
    const size_t budget = size_t(32) << 20;
    bench::time_calls(state, [&] { return sort_lines_by_leading_number(kRaw, kSorted, kRaw, budget); });
    state.counters["lines"] = 1e6;
    state.counters["budget_MB"] = 32;
    std::remove(kSorted.c_str());
}
BENCHMARK(BM_PostscriptOldMethodSort)->Unit(benchmark::kMillisecond)->Iterations(2);

// Removes the raw file when the program ends.
struct RemoveRawFile {
    ~RemoveRawFile() { std::remove(kRaw.c_str()); }
} remove_raw_file;

}  // namespace
