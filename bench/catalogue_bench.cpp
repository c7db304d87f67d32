// The catalogue generator on the last ten-crossing knot: stage 1 (the PD code analysed,
// drawn and sampled into its 160-bead start polygon) and the 250 relaxation steps of stage 2
// on that polygon.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "catalogue_table.h"
#include "core/home.h"
#include "start_polygon.h"

namespace {

CatalogueEntry entry_10_165() {
    CatalogueEntry entry;
    entry.name = "10.165";
    entry.components = 1;
    entry.crossings = 10;
    std::string error;
    parse_pd_code(
        "[[1,8,2,9],[4,20,5,19],[6,14,7,13],[7,2,8,3],[10,6,11,5],[12,18,13,17],[14,10,15,9],[16,4,17,3],"
        "[18,12,19,11],[20,16,1,15]]",
        entry.pd, error);
    return entry;
}

void BM_catalogue_start_polygon_10_165(benchmark::State& state) {
    const CatalogueEntry entry = entry_10_165();
    std::string error;
    for (auto _ : state) {
        StartPolygon polygon;
        const bool ok = entry_start_polygon(entry, polygon, error);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(polygon.components.data());
    }
}
BENCHMARK(BM_catalogue_start_polygon_10_165)->Unit(benchmark::kMicrosecond);

// `ago 250` on the start polygon, loaded afresh (untimed) before every run.
void BM_catalogue_relaxation_10_165(benchmark::State& state) {
    StartPolygon polygon;
    std::string error;
    entry_start_polygon(entry_10_165(), polygon, error);
    // in the working folder: a load name starting with "/" is a day-save name
    const std::string path = "plexorum_bench_10_165.start";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(plain_coordinates(polygon).c_str(), f);
        std::fclose(f);
    }
    const std::string load = "load " + path;
    for (auto _ : state) {
        state.PauseTiming();
        bench::fresh_quiet_store(20000, 64);
        core::read_path = {"."};
        execute_command_string(load.c_str());
        state.ResumeTiming();
        execute_command_string("ago 250");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_catalogue_relaxation_10_165)->Unit(benchmark::kMillisecond);

}  // namespace
