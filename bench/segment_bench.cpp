// Cost of one segment pair in the collision test: a pair that the box prefilter
// rejects, and the exact segment-segment distance of a pair it lets through.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/parameters.h"
#include "core/random.h"
#include "model/segment.h"

namespace {

struct SegmentPair {
    Point a0, a1, b0, b1;
};

constexpr int kPairs = 4096;  // a power of two, more than the branch predictor remembers

Point random_point(double h) {
    Point p;
    point_random_in_cube(p, h);
    return p;
}

// Random unit-length segment pairs in a cube of the given half-size, kept when
// the prefilter's verdict (with close = 0.12) is the one wanted.
std::vector<SegmentPair> make_pairs(double half_size, bool want_far) {
    prm::close = 0.12;
    sRand(1022);
    std::vector<SegmentPair> pairs;
    while ((int)pairs.size() < kPairs) {
        SegmentPair s;
        s.a0 = random_point(half_size);
        s.b0 = random_point(half_size);
        Point d;
        point_random_unit(d);
        point_add(s.a1, s.a0, d);
        point_random_unit(d);
        point_add(s.b1, s.b0, d);
        if (segment_boxes_far(s.a0, s.a1, s.b0, s.b1) == want_far) pairs.push_back(s);
    }
    return pairs;
}

void BM_segment_pair_box_rejected(benchmark::State& state) {
    const std::vector<SegmentPair> pairs = make_pairs(20, true);
    Point pa, pb;
    unsigned i = 0;
    for (auto _ : state) {
        const SegmentPair& s = pairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(segment_distance_if_boxes_near(s.a0, s.a1, s.b0, s.b1, pa, pb));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_segment_pair_box_rejected);

// Random pairs near each other: a mix of interior (skew) and boundary answers.
void BM_segment_distance_exact(benchmark::State& state) {
    const std::vector<SegmentPair> pairs = make_pairs(0.6, false);
    Point pa, pb;
    unsigned i = 0;
    for (auto _ : state) {
        const SegmentPair& s = pairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(segment_segment_distance(s.a0, s.a1, s.b0, s.b1, pa, pb));
        benchmark::DoNotOptimize(pa);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_segment_distance_exact);

// The same pairs through the prefilter, which passes every one of them on.
void BM_segment_distance_if_boxes_near_passed(benchmark::State& state) {
    const std::vector<SegmentPair> pairs = make_pairs(0.6, false);
    Point pa, pb;
    unsigned i = 0;
    for (auto _ : state) {
        const SegmentPair& s = pairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(segment_distance_if_boxes_near(s.a0, s.a1, s.b0, s.b1, pa, pb));
        benchmark::DoNotOptimize(pa);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_segment_distance_if_boxes_near_passed);

// Every pair of non-adjacent edges of a 300-bead (3, 2) torus knot through the
// prefilter, as the collision test visits them: time per pair.
void BM_segment_pairs_of_a_trefoil(benchmark::State& state) {
    prm::close = 0.12;
    constexpr int n = 300;
    std::vector<Point> beads(n);
    for (int k = 0; k < n; k++) {
        const double t = 2 * M_PI * k / n;
        const double r = 8 + 3 * std::cos(3 * t);
        beads[k] = Point{r * std::cos(2 * t), r * std::sin(2 * t), 3 * std::sin(3 * t)};
    }
    Point pa, pb;
    long long pairs = 0;
    for (auto _ : state) {
        double nearest = 1e18;
        for (int j = 0; j < n; j++)
            for (int k = j + 2; k < n; k++) {
                if (j == 0 && k == n - 1) continue;  // the closing edge is adjacent to the first
                const double d = segment_distance_if_boxes_near(beads[j], beads[(j + 1) % n], beads[k],
                                                                beads[(k + 1) % n], pa, pb);
                nearest = d < nearest ? d : nearest;
                pairs++;
            }
        benchmark::DoNotOptimize(nearest);
    }
    state.SetItemsProcessed(pairs);
}
BENCHMARK(BM_segment_pairs_of_a_trefoil);

}  // namespace
