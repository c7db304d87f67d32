// Set-up shared by the benchmarks: the links they time and a per-call clock.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>

#include "app/registration.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"

namespace bench {

// Heap allocations of the benchmark program so far (the program's operator new counts
// them).
inline std::atomic<long> heap_allocations{0};

// A fresh store holding a (2, 3) torus knot of n beads as one component, closed or
// open, with room for 1022 more beads.
inline void build_trefoil(int n, bool closed = true) {
    release_store();
    allocate_beads(n + 1022);
    allocate_components(102);
    Component& k = model::component_table[0];
    set_component_defaults(k);
    k.first_bead = 0;
    for (int i = 0; i < n; i++) {
        const double t = 2 * M_PI * i / n, r = 2 + std::cos(3 * t);
        model::bead_positions[i] = Point{r * std::cos(2 * t), r * std::sin(2 * t), std::sin(3 * t)};
    }
    model::bead_count = n;
    k.last_bead = n - 1;
    k.closed = closed ? 1 : 0;
    model::component_count = 1;
    rebuild_component_neighbours(0);
    write_store_mirrors();
}

// An empty store with room for the given beads and components, default parameters,
// quiet and without graphics (the commands are registered on first use).
inline void fresh_quiet_store(int beads, int components) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        register_all_commands();
    }
    release_store();
    reset_parameters();
    core::graphics_on = 0;
    prm::verbose = 0;
    allocate_beads(beads);
    allocate_components(components);
}

// A fresh store of 20000 beads holding what the command line builds.
inline void build_link_by_command(const char* command) {
    fresh_quiet_store(20000, 64);
    execute_command_string(command);
}

// Runs call once per iteration and reports its mean wall time as the counter "ms".
template <class F>
void time_calls(benchmark::State& state, F&& call) {
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(call());
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

// time_calls with set_up run untimed before each call.
template <class S, class F>
void time_calls_after(benchmark::State& state, S&& set_up, F&& call) {
    double milliseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        set_up();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(call());
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

}  // namespace bench
