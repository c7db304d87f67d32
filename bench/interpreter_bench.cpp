// Interpreter throughput: how many command lines a second the program runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/registration.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"

static void set_up_once() {
    static bool done = false;
    if (done) return;
    done = true;
    core::graphics_on = 0;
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

// The repeat form as a user writes it: a million nops (repeats run while the program
// runs).
static void BM_repeat_million_nops(benchmark::State& state) {
    set_up_once();
    core::program_running = 1;
    for (auto _ : state) execute_command_string("#1000000 nop");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_repeat_million_nops)->Unit(benchmark::kMillisecond);

// An assignment with a compound operator (read by prefix, arithmetic, set by prefix).
static void BM_compound_assignment(benchmark::State& state) {
    set_up_once();
    char line[32];
    for (auto _ : state) {
        std::strcpy(line, "par0+=1");
        execute_command_line(line);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_compound_assignment);

// A plain assignment, the yardstick of the compound one.
static void BM_plain_assignment(benchmark::State& state) {
    set_up_once();
    char line[32];
    for (auto _ : state) {
        std::strcpy(line, "i = 1");
        execute_command_line(line);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_plain_assignment);

// A script on standard input, as `plexorum -nographics < file > /dev/null` runs it: the
// prompt, the read and the line, 100000 lines a round.
static void run_script_on_stdin(benchmark::State& state, const char* line) {
    set_up_once();
    constexpr int kLines = 100000;
    char path[] = "/tmp/plexorum-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::string text;
    for (int i = 0; i < kLines; i++) (text += line) += '\n';
    if (write(fd, text.data(), text.size()) != (ssize_t)text.size()) state.SkipWithError("short write");
    close(fd);

    std::fflush(stdout);
    int saved_out = dup(1), saved_in = dup(0);
    int devnull = open("/dev/null", O_WRONLY);
    int script = open(path, O_RDONLY);
    dup2(devnull, 1);
    dup2(script, 0);
    for (auto _ : state) {
        std::fseek(stdin, 0, SEEK_SET);
        run_stdin_command_loop();
    }
    std::fflush(stdout);
    dup2(saved_out, 1);
    dup2(saved_in, 0);
    std::clearerr(stdin);
    for (int d : {devnull, script, saved_out, saved_in}) close(d);
    unlink(path);
    state.SetItemsProcessed(state.iterations() * kLines);
}

static void BM_stdin_nop_lines(benchmark::State& state) { run_script_on_stdin(state, "nop"); }
BENCHMARK(BM_stdin_nop_lines)->Unit(benchmark::kMillisecond);

static void BM_stdin_compound_assignments(benchmark::State& state) { run_script_on_stdin(state, "par0+=1"); }
BENCHMARK(BM_stdin_compound_assignments)->Unit(benchmark::kMillisecond);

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
