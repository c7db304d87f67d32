// The magnetic field lines: the field sum over the link's edges, counted in edge terms
// (one edge at one point), and one frame's worth of lines with the per-edge constants
// taken once for the frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "scenery/field.h"

namespace {

struct NoOutput : FieldLineOutput {
    Point last{};
    void begin(bool) override {}
    void vertex(const Point& p) override { last = p; }
    void end() override {}
};

void BM_magnetic_field_edge_terms(benchmark::State& state) {
    bench::build_trefoil((int)state.range(0));
    MagneticWires wires;
    wires.build_from_link();
    Point p{0.3, 4.1, 0.7};
    for (auto _ : state) {
        const Point f = wires.field_at(p);
        benchmark::DoNotOptimize(f);
        p.z += 1e-9;
    }
    state.SetItemsProcessed(state.iterations() * wires.count);
}
BENCHMARK(BM_magnetic_field_edge_terms)->Arg(100)->Arg(1000);

// A frame of lines from a grid of 9 start points, 432 points each way: the edge
// constants are built once, then every step sums the field.
void BM_magnetic_frame(benchmark::State& state) {
    bench::build_trefoil((int)state.range(0));
    scenery::field_settings = FieldLineSettings{};
    scenery::field_settings.type = kFieldMagnetic;
    scenery::field_settings.tracer = kTraceGrid;
    scenery::field_settings.ncells = 2;
    MagneticWires wires;
    std::vector<Point> starts;
    NoOutput out;
    long long terms = 0;
    for (auto _ : state) {
        wires.build_from_link();
        field_start_points(starts);
        for (const Point& s : starts) trace_field_lines(s, wires, out);
        terms += (long long)starts.size() * 2 * scenery::field_settings.npoints * wires.count;
        benchmark::DoNotOptimize(out.last);
    }
    state.SetItemsProcessed(terms);
}
BENCHMARK(BM_magnetic_frame)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
