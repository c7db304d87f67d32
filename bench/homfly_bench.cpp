// Cost of the HOMFLY program: the polynomial of every catalogue entry in process (the
// Gauss code read and the skein computation, with a fresh calculator each as a run of
// the program has), of the torus knots (4, 7) and (5, 6) in process, and the program
// itself started on their codes (process start, reading and writing included). The codes
// are the workbench's own `gauss` of each link. Reports milliseconds per call; the
// catalogue run also reports its slowest entry.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/parameters.h"
#include "homfly_diagram.h"
#include "homfly_skein.h"
#include "physics/codes.h"

#include "bench_support.h"

extern char** environ;

namespace {

// The extended Gauss code of the link a command builds, with this source tree's home
// (its catalogue) in use.
std::string gauss_code_of(const std::string& command) {
    static const bool home = [] {
        if (!try_home_candidate(PLEXORUM_SOURCE_DIR "/home")) std::abort();
        set_up_search_paths();
        return true;
    }();
    (void)home;
    bench::build_link_by_command(command.c_str());
    const int saved_option = physics::dowker_code_option, saved_silent = prm::silent;
    physics::dowker_code_option = 0;
    prm::silent = 1;
    std::string code;
    compute_dt_code(code);
    physics::dowker_code_option = saved_option;
    prm::silent = saved_silent;
    return code;
}

size_t polynomial_size(const std::string& code) {
    HomflyDiagram d;
    std::string error;
    if (!read_homfly_gauss_code(code.data(), code.size(), d, error)) std::abort();
    HomflyCalculator calculator;
    return calculator.polynomial(d).terms().size();
}

void BM_HomflyCatalogue(benchmark::State& state) {
    std::vector<std::string> codes;
    for (int n = 1; n <= 384; n++) codes.push_back(gauss_code_of("knot number " + std::to_string(n)));
    size_t crossings = 0;
    for (const std::string& code : codes) crossings += std::count(code.begin(), code.end(), 'a');
    std::vector<double> total(codes.size(), 0.0);
    long runs = 0;
    bench::time_calls(state, [&] {
        size_t terms = 0;
        for (size_t i = 0; i < codes.size(); i++) {
            const auto start = std::chrono::steady_clock::now();
            terms += polynomial_size(codes[i]);
            total[i] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        runs++;
        return terms;
    });
    // the mean time of the slowest entry
    state.counters["slowest_entry_ms"] = *std::max_element(total.begin(), total.end()) / std::max(runs, 1L);
    state.counters["crossings"] = (double)crossings;
}
BENCHMARK(BM_HomflyCatalogue)->Unit(benchmark::kMillisecond);

void BM_HomflyInProcess(benchmark::State& state, const char* command) {
    const std::string code = gauss_code_of(command);
    bench::time_calls(state, [&] { return polynomial_size(code); });
}
BENCHMARK_CAPTURE(BM_HomflyInProcess, torus_4_7_21_crossings, "torus 4 7")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomflyInProcess, torus_5_6_24_crossings, "torus 5 6")->Unit(benchmark::kMillisecond);

// The program of this source tree's home on a code file, its result to another file.
void BM_HomflyProgram(benchmark::State& state, const char* command) {
    const std::string program = std::string(PLEXORUM_SOURCE_DIR) + "/home/resource/linux/homfly";
    char folder[] = "/tmp/homfly_bench_XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    const std::string in = std::string(folder) + "/code.txt", out = std::string(folder) + "/result.txt";
    FILE* f = std::fopen(in.c_str(), "w");
    if (!f) std::abort();
    std::fprintf(f, "%s\n", gauss_code_of(command).c_str());
    std::fclose(f);
    bench::time_calls(state, [&] {
        const char* argv[] = {program.c_str(), "-gauss", in.c_str(), "-out", out.c_str(), nullptr};
        pid_t pid;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            std::abort();
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
        return status;
    });
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(folder);
}
BENCHMARK_CAPTURE(BM_HomflyProgram, torus_4_7_21_crossings, "torus 4 7")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomflyProgram, torus_5_6_24_crossings, "torus 5 6")->Unit(benchmark::kMillisecond);

}  // namespace
