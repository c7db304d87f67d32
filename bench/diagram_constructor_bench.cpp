// Cost of the diagram constructor's work: every catalogue knot's DT code to its planar
// diagram and start polygon in process, and the program itself started on a 10-crossing
// code and on a 30-crossing one (process start, the search, the drawing and the knot file
// included). Reports milliseconds per call.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dt_diagram.h"
#include "start_polygon.h"

extern char** environ;

namespace {

std::vector<std::vector<int>> catalogue_codes() {
    std::ifstream in(PLEXORUM_SOURCE_DIR "/tools/catalogue/catalogue-dt.csv");
    std::vector<std::vector<int>> codes;
    std::string line, error;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string x; std::getline(s, x, ',');) f.push_back(x);
        std::vector<int> dt;
        if (f.size() >= 6 && f[3] == "1" && !f[5].empty() && parse_dt_letters(f[5], dt, error))
            codes.push_back(dt);
    }
    return codes;
}

void BM_DiagramCatalogueInProcess(benchmark::State& state) {
    const std::vector<std::vector<int>> codes = catalogue_codes();
    for (auto _ : state) {
        for (const std::vector<int>& dt : codes) {
            std::vector<PdCrossing> pd;
            std::string error;
            Diagram d;
            TutteDrawing t;
            StartPolygon polygon;
            if (!dt_to_pd(dt, pd, error) || !analyse_pd_code(pd, d, error) || !tutte_drawing(d, t, error) ||
                !build_start_polygon(d, t, polygon, error))
                state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(polygon);
        }
    }
}
BENCHMARK(BM_DiagramCatalogueInProcess)->Unit(benchmark::kMillisecond);

// Starts the constructor on the code (its numbers as words), to a written knot file.
void run_program_on(benchmark::State& state, const std::vector<std::string>& code) {
    const std::string program = PX_CONS_DIAGRAM_PROGRAM;
    char base[] = "/tmp/pxdiagbenchXXXXXX";
    if (!mkdtemp(base)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string stem = std::string(base) + "/d";
    std::vector<std::string> words = {program, stem, "0", "271828182", "0", "2"};
    words.insert(words.end(), code.begin(), code.end());
    for (auto _ : state) {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("can't start the diagram constructor");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    std::remove((stem + "-diagram.txt").c_str());
    rmdir(base);
}
void BM_DiagramProgram(benchmark::State& state) {
    // 10.123's code
    run_program_on(state, {"-8", "-10", "-12", "-14", "-16", "-18", "-20", "-2", "-4", "-6"});
}
BENCHMARK(BM_DiagramProgram)->Unit(benchmark::kMillisecond);

// A 30-crossing knot (a random knot's projection): the search leaves the branches that
// cannot be planar, so the run stays near the 10-crossing one's. Target: at most 0.5 s.
void BM_DiagramProgram30Crossings(benchmark::State& state) {
    run_program_on(state, {"-44", "-26", "40", "58",  "32",  "-52", "-56", "-6",  "-46", "-30",
                           "34",  "36",  "-4", "-42", "-48", "-50", "-10", "-54", "12",  "14",
                           "2",   "28",  "60", "18",  "20",  "-8",  "-22", "-24", "-38", "16"});
}
BENCHMARK(BM_DiagramProgram30Crossings)->Unit(benchmark::kMillisecond);

}  // namespace
