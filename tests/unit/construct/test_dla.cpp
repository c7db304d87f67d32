// DLA: the grid of segment midpoints against the plain walk over the whole list on the
// same seed (identical segments), the zero-length seed, 2-D mode and compact.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "construct/dla.h"
#include "core/random.h"

namespace {

std::vector<DlaSegment> grow(bool grid, bool two_d) {
    reset_dla();
    set_dla_2d(two_d);
    add_dla_segment(Point{0, 0, 0}, Point{0, 0, 0});
    std::vector<Point> walkers;
    sRand(17);
    for (int i = 0; i < 200; i++) {
        Point d;
        point_random_unit(d);
        if (two_d) d.z = 0;
        walkers.push_back(Point{0.3 * d.x, 0.3 * d.y, 0.3 * d.z});
    }
    set_dla_walkers(walkers);
    run_dla_batch(300, grid);
    return construct::dla_segments;
}

TEST(Dla, GridAndPlainWalkMakeTheSameSegments) {
    for (bool two_d : {false, true}) {
        const std::vector<DlaSegment> a = grow(true, two_d), b = grow(false, two_d);
        ASSERT_GT(a.size(), 10u) << two_d;
        ASSERT_EQ(a.size(), b.size()) << two_d;
        for (size_t i = 0; i < a.size(); i++) {
            EXPECT_EQ(a[i].start.x, b[i].start.x);
            EXPECT_EQ(a[i].end.y, b[i].end.y);
            EXPECT_EQ(a[i].end.z, b[i].end.z);
        }
    }
}

TEST(Dla, TwoDimensionalWalkersStayInThePlane) {
    const std::vector<DlaSegment> s = grow(true, true);
    for (const DlaSegment& d : s) EXPECT_EQ(d.end.z, 0.0);
    for (const Point& w : construct::dla_walkers) EXPECT_EQ(w.z, 0.0);
    // the first new segment starts at the zero-length seed
    ASSERT_GT(s.size(), 1u);
    EXPECT_EQ(s[1].start.x, 0.0);
}

TEST(Dla, CompactThrowsBackOnlyTheFarWalkers) {
    reset_dla();
    add_dla_segment(Point{2, 0, 0}, Point{2, 0, 0});  // radius 2
    set_dla_walkers({Point{2.5, 0, 0}, Point{1.9, 0, 0}});
    compact_dla_walkers();
    const Point a = construct::dla_walkers[0], b = construct::dla_walkers[1];
    EXPECT_NEAR(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 2.16, 1e-12);
    EXPECT_EQ(b.x, 1.9);
    reset_dla();
}

}  // namespace
