// Braid words: a word whose expansion passes the bead limit at once (huge nested
// exponents) costs no more than the cap, and a 2,000-row layout.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "construct/braids.h"
#include "model/bead_store.h"

namespace {

void BM_braid_word_past_the_limit(benchmark::State& state) {
    bench::fresh_quiet_store(20000, 1000);
    for (auto _ : state) {
        char word[] = "((ab)^999999999)^999999999";
        benchmark::DoNotOptimize(build_braid_from_word('l', -1, false, nullptr, 0, "", word));
    }
}
BENCHMARK(BM_braid_word_past_the_limit)->Unit(benchmark::kMillisecond);

void BM_braid_layout_cheapo_2000_rows(benchmark::State& state) {
    bench::fresh_quiet_store(20000, 1000);
    for (auto _ : state) {
        char word[] = "(abAB)^500";
        benchmark::DoNotOptimize(build_braid_from_word('c', -1, false, nullptr, 0, "", word));
    }
    state.counters["beads"] = model::bead_count;
}
BENCHMARK(BM_braid_layout_cheapo_2000_rows)->Unit(benchmark::kMillisecond);

}  // namespace
