// Embedding a worm of 100,000 segments: one 3x3 product and one frame check per
// segment, then the component appended to the store (the target is under 20 ms).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "dna/worms.h"
#include "model/store_edit.h"

namespace {

void BM_embed_worm_100000_segments(benchmark::State& state) {
    bench::fresh_quiet_store(100016, 16);
    dna::worm_count_draw = {20, 0};
    dna::worm_length_draw = {1, 0};
    dna::worm_theta_draw = dna::worm_phi_draw = dna::worm_tau_draw = {30, 5};
    free_all_worms();
    dna::Worm* worm = create_worm(Point{}, false, 100000);
    bench::time_calls_after(
        state, [] { delete_all_components(); }, [worm] { return embed_worm(*worm); });
    free_all_worms();
}
BENCHMARK(BM_embed_worm_100000_segments)->Unit(benchmark::kMillisecond);

}  // namespace
