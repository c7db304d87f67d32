// Knot sequences stepped through as a user steps: `sequence +` over 10,000 text lattice
// knots of 100 vertices, and over a zoo movie of 1,000 knot objects. Each run reads the
// whole file once from its first knot; the rate is knots a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/registration.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/sequence.h"
#include "model/bead_store.h"

#include "bench_support.h"

namespace {

// The store and parameters are set anew for every benchmark: those run before may have
// left a smaller store or other settings behind.
void set_up() {
    bench::fresh_quiet_store(20000, 1024);
    core::program_running = 1;  // the zoo's repeated adds run only while the program runs
    // files are named by their full paths; the paths must only not be empty
    if (core::read_path.empty()) core::read_path.push_back(".");
    if (core::write_path.empty()) core::write_path.push_back(".");
}

std::string temporary_name(const char* stem) {
    std::string name = std::string("/tmp/") + stem + "XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd >= 0) close(fd);
    return name;
}

// Lines of 100 lattice points each: a 50 x 1 rectangle, shifted along z per line.
const std::string& lattice_file() {
    static const std::string name = [] {
        std::string n = temporary_name("pxlattice");
        FILE* f = std::fopen(n.c_str(), "w");
        for (int knot = 0; knot < 10000; knot++) {
            for (int i = 0; i < 50; i++) std::fprintf(f, "%d 0 %d ", i, knot);
            for (int i = 49; i >= 0; i--) std::fprintf(f, "%d 1 %d ", i, knot);
            std::fputc('\n', f);
        }
        std::fclose(f);
        return n;
    }();
    return name;
}

// A movie of 1,000 knot objects, written by the zoo: an unknot of 100 beads each.
const std::string& movie_file() {
    static const std::string name = [] {
        std::string n = temporary_name("pxmovie");
        prm::silent = 1;
        execute_command_string("unknot 100");
        execute_command_string("zoo new bench");
        execute_command_string("#1000 zoo add");
        execute_command_string(("zoo movie " + n).c_str());
        execute_command_string("zoo init");
        prm::silent = 0;
        return n;
    }();
    return name;
}

void step_through(benchmark::State& state, const std::string& file, int knots) {
    bool whole = true;
    for (auto _ : state) {
        state.PauseTiming();
        prm::silent = 1;
        open_sequence(file.c_str());
        state.ResumeTiming();
        for (int k = 1; k < knots; k++) execute_command_string("sequence +");
        state.PauseTiming();
        whole = whole && model::bead_count == 100 && !io::sequence_at_end;
        close_sequence();
        prm::silent = 0;
        state.ResumeTiming();
    }
    if (!whole) state.SkipWithError("the sequence did not end on its last knot of 100 beads");
    state.counters["knots_per_second"] =
        benchmark::Counter(static_cast<double>(knots - 1) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_sequence_text_lattice(benchmark::State& state) {
    set_up();
    step_through(state, lattice_file(), 10000);
}
BENCHMARK(BM_sequence_text_lattice)->Unit(benchmark::kMillisecond);

void BM_sequence_zoo_movie(benchmark::State& state) {
    set_up();
    step_through(state, movie_file(), 1000);
}
BENCHMARK(BM_sequence_zoo_movie)->Unit(benchmark::kMillisecond);

}  // namespace
