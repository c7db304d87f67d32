// DNA looping trials at the search's defaults (10 and 20 edges; the target is at least
// 2,000 trials a second on one core, the rate `ldna 3.0` prints) and with 30 edges in
// the shorter loop (at most 12 times slower: the ACN grows as the square of the edges).
// The counter "failed_allocations" gives the heap allocations of the failed trials (none
// is wanted); a success takes the two snapshots "inv" and "dir".
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/random.h"
#include "dna/looping.h"

namespace {

void run_trials(benchmark::State& state, int edges) {
    bench::fresh_quiet_store(2000, 16);
    const dna::LoopSettings saved = dna::loop_settings;
    dna::loop_settings.edges = edges;
    sRand(7);
    long trials = 0, failed_allocations = 0, successes = 0;
    for (auto _ : state) {
        const long before = bench::heap_allocations.load();
        const bool success = dna_create_arcs();
        if (success)
            successes++;
        else
            failed_allocations += bench::heap_allocations.load() - before;
        trials++;
    }
    state.SetItemsProcessed(trials);
    state.counters["successes"] = static_cast<double>(successes);
    state.counters["failed_allocations"] = static_cast<double>(failed_allocations);
    dna::loop_settings = saved;
    reset_dna_loop_state();
}

void BM_dna_looping_trials_default(benchmark::State& state) { run_trials(state, 10); }
void BM_dna_looping_trials_nedges_30(benchmark::State& state) { run_trials(state, 30); }
BENCHMARK(BM_dna_looping_trials_default)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dna_looping_trials_nedges_30)->Unit(benchmark::kMicrosecond);

}  // namespace
