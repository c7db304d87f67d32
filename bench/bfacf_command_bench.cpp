// The `clk' front end on a trefoil put on the lattice by `embed clk': the move kernel
// alone at z = 0.20815 (mean length about 100), `bfacf tstep' (the kernel and one copy
// back), and `bfacf step 1000' (moves, copy back and jitter), whose time beside the
// kernel's shows what the copy back costs; the copy back and the jitter also alone.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "construct/bead_moves.h"
#include "core/random.h"
#include "lattice/bfacf_front.h"
#include "lattice/lattice_convert.h"
#include "lattice/lattice_moves.h"

namespace {

void trefoil_in_engine() {
    static bool registered = false;
    if (!registered) register_all_commands(), registered = true;
    prm::silent = 1;
    sRand(5);
    bench::build_trefoil(60);
    execute_command_string("embed clk");
    execute_command_string("bfacf load");
    execute_command_string("bfacf z 0.20815");
    // brought to its mean length, then settled there
    execute_command_string("bfacf runtolength 100");
    for (int i = 0; i < 2000000; ++i) lattice::perform_move(*lattice::clkp);
}

void BM_BfacfTrefoilKernel(benchmark::State& state) {
    trefoil_in_engine();
    constexpr int kBatch = 100000;
    for (auto _ : state) {
        int moved = 0;
        for (int i = 0; i < kBatch; ++i) moved += lattice::perform_move(*lattice::clkp);
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["edges"] = lattice::clkp->edge_count;
}
BENCHMARK(BM_BfacfTrefoilKernel)->Unit(benchmark::kMillisecond);

void BM_BfacfTstep(benchmark::State& state) {
    trefoil_in_engine();
    for (auto _ : state) execute_command_string("bfacf tstep 100000");
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_BfacfTstep)->Unit(benchmark::kMillisecond);

void BM_BfacfStep1000(benchmark::State& state) {
    trefoil_in_engine();
    for (auto _ : state) execute_command_string("bfacf step 1000");
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["edges"] = lattice::clkp->edge_count;
}
BENCHMARK(BM_BfacfStep1000)->Unit(benchmark::kMicrosecond);

// The two parts of a step beside its moves, alone on the same knot of about 100 edges.
void BM_BfacfCopyBack(benchmark::State& state) {
    trefoil_in_engine();
    for (auto _ : state) lattice::copy_lattice_knot_to_link(lattice::clkp.get());
    state.counters["edges"] = lattice::clkp->edge_count;
}
BENCHMARK(BM_BfacfCopyBack)->Unit(benchmark::kMicrosecond);

void BM_BfacfJitter(benchmark::State& state) {
    trefoil_in_engine();
    lattice::copy_lattice_knot_to_link(lattice::clkp.get());
    for (auto _ : state) jitter_beads(0.001);
    state.counters["beads"] = model::bead_count;
}
BENCHMARK(BM_BfacfJitter)->Unit(benchmark::kMicrosecond);

}  // namespace
