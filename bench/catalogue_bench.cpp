// Stage 1 of the catalogue generator on the last ten-crossing knot: the PD code analysed,
// drawn and sampled into its 160-bead start polygon.
#include <benchmark/benchmark.h>

#include "catalogue_table.h"
#include "start_polygon.h"

namespace {

void BM_catalogue_start_polygon_10_165(benchmark::State& state) {
    CatalogueEntry entry;
    entry.name = "10.165";
    entry.components = 1;
    entry.crossings = 10;
    std::string error;
    parse_pd_code(
        "[[1,8,2,9],[4,20,5,19],[6,14,7,13],[7,2,8,3],[10,6,11,5],[12,18,13,17],[14,10,15,9],[16,4,17,3],"
        "[18,12,19,11],[20,16,1,15]]",
        entry.pd, error);
    for (auto _ : state) {
        StartPolygon polygon;
        const bool ok = entry_start_polygon(entry, polygon, error);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(polygon.components.data());
    }
}
BENCHMARK(BM_catalogue_start_polygon_10_165)->Unit(benchmark::kMicrosecond);

}  // namespace
