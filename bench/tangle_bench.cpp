// The tangle calculator: the copy of 2001 summed infinity tangles (2001 closed loops of
// about 16000 beads) into the link, against the plain scan that looks for each loop's
// first marked bead from the start of the lists; `tangle (1000)` with its copy; the
// parse of a 200-character Conway notation. Milliseconds per call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "tangles/conway_notation.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"
#include "tangles/templates.h"

namespace {

void stack_of_summed_infinity_tangles() {
    std::string program = "i";
    for (int k = 0; k < 2000; k++) program += "i#";
    set_tcalc_mode(1);
    run_tcalc_string(program.c_str());
    close_tangle_numerator(tangles::tangle_stack_top);
    set_tcalc_mode(0);
}

void prepare() {
    bench::fresh_quiet_store(40000, 4000);
    prm::tgas = 0;
    clear_tangle_stack();
}

void BM_TangleCopySummedLoops(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        stack_of_summed_infinity_tangles();
        state.ResumeTiming();
        copy_tangles_to_arena(1);
    }
    state.counters["components"] = model::component_count;
    state.counters["beads"] = model::bead_count;
}
BENCHMARK(BM_TangleCopySummedLoops)->Unit(benchmark::kMillisecond);

// The walk of the copy with every loop's first bead searched from the start of the
// list, as the plain scan does it (the store is not written: the walk alone).
void BM_TangleCopyPlainScan(benchmark::State& state) {
    prepare();
    std::vector<Point> positions;
    for (auto _ : state) {
        state.PauseTiming();
        stack_of_summed_infinity_tangles();
        positions.clear();
        state.ResumeTiming();
        Tangle* top = tangles::tangle_stack_top;
        mark_beads_in_tangles(top, 1);
        while (TangleBead* first = find_first_marked_bead_in_tangles(top, 1)) {
            TangleBead* start = find_strand_start(first);
            TangleBead *prev = nullptr, *cur = start;
            for (;;) {
                positions.push_back(cur->position);
                cur->mark = 0;
                TangleBead* next = prev ? other_neighbour(cur, prev) : (cur->a ? cur->a : cur->b);
                if (!next || next == start || !next->mark) break;
                prev = cur;
                cur = next;
            }
        }
        benchmark::DoNotOptimize(positions.data());
        state.PauseTiming();
        clear_tangle_stack();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TangleCopyPlainScan)->Unit(benchmark::kMillisecond);

void BM_IntegerTangle1000(benchmark::State& state) {
    prepare();
    for (auto _ : state) run_tcalc_string("(1000)");
}
BENCHMARK(BM_IntegerTangle1000)->Unit(benchmark::kMillisecond);

void BM_ConwayParse200(benchmark::State& state) {
    std::string notation;
    while (notation.size() < 200) notation += "(2,3+),21-.";
    notation.resize(199);
    notation += "2";
    for (auto _ : state) {
        std::optional<std::string> program = parse_conway_notation(notation.c_str());
        benchmark::DoNotOptimize(program);
    }
}
BENCHMARK(BM_ConwayParse200)->Unit(benchmark::kMicrosecond);

}  // namespace
