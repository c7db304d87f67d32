// `spline length' of a degree-5 spline with 300 control points: only the degree + 1
// basis functions that are not zero at t are evaluated. Target: at most 5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "construct/splines.h"

namespace {

void BM_spline_length_degree_5_300_points(benchmark::State& state) {
    Spline s;
    s.degree = 5;
    for (int i = 0; i < 300; i++) s.control.push_back(Point{std::cos(i * 0.1), std::sin(i * 0.1), i * 0.01});
    for (int i = 0; i <= 305; i++) s.knots.push_back(i);
    s.t_min = 5;
    s.t_max = 300;
    s.closed = true;
    for (auto _ : state) benchmark::DoNotOptimize(spline_length(s));
}
BENCHMARK(BM_spline_length_degree_5_300_points)->Unit(benchmark::kMillisecond);

}  // namespace
