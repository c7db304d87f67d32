// Interpreter throughput: how many command lines a second the program runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "app/registration.h"
#include "core/runtime.h"

static void set_up_once() {
    static bool done = false;
    if (done) return;
    done = true;
    graphics_on = 0;
    register_all_commands();
    reset_parameters();
}

// One plain command line through the whole interpreter (split, values, dispatch).
static void BM_nop_line(benchmark::State& state) {
    set_up_once();
    char line[16];
    for (auto _ : state) {
        std::strcpy(line, "nop");
        execute_command_line(line);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_nop_line);

// The repeat form as a user writes it: a million nops.
static void BM_repeat_million_nops(benchmark::State& state) {
    set_up_once();
    for (auto _ : state) execute_command_string("#1000000 nop");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_repeat_million_nops)->Unit(benchmark::kMillisecond);

// An assignment with a compound operator (query, arithmetic, set by prefix).
static void BM_compound_assignment(benchmark::State& state) {
    set_up_once();
    char line[32];
    for (auto _ : state) {
        std::strcpy(line, "par0+=1");
        execute_command_line(line);
    }
}
BENCHMARK(BM_compound_assignment);

// Printing a text: one write call per text to the terminal (here /dev/null).
static void BM_print_text(benchmark::State& state) {
    set_up_once();
    std::fflush(stdout);
    int saved = dup(1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    for (auto _ : state) execute_command_string("PXpid");
    dup2(saved, 1);
    close(devnull);
    close(saved);
}
BENCHMARK(BM_print_text);

BENCHMARK_MAIN();
