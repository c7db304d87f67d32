// The geometric measures on small links with known answers: radii, extents, edge and
// angle statistics, level crossings and the thickness search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "physics/geometry.h"
#include "physics/link_extent.h"

namespace {

// Checks the geometry measures against values that can be worked out by hand. A test adds one or
// two small components to the emptied bead store, calls a measure, and compares its return value,
// its reference outputs, its printed line, or the edge ids and near points that the thickness
// search leaves in physics globals. Beads are numbered through the store in the order components
// are added, so that order fixes the ids a test expects. The store and the two angle flags are
// shared state, which is why both SetUp and TearDown reset them.
struct MeasureTest : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(2000, 20);
        prm::verbose = 0;
        physics::angle_turning_mode = physics::angle_short_form = false;
    }
    void TearDown() override {
        physics::angle_turning_mode = physics::angle_short_form = false;
        store_test::fresh_store();
    }
};

TEST_F(MeasureTest, EmptyStoreGivesZerosAndStartValues) {
    // Starting from -1 makes the zeros below prove that the calls write their outputs even when
    // there are no beads.
    double high = -1, low = -1;
    EXPECT_EQ(compute_axial_radius_range(high, low), 0);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(compute_bead_distance_range(high, low), 0);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(link_extent_radius(), 0);
    EXPECT_EQ(link_span_about_centroid(), 0);
    EXPECT_EQ(radius_of_gyration_first_component(), 0);
    EXPECT_EQ(max_level_crossings(Point{0, 0, 1}), 0);
    // 1e18 is what the search starts from. With no pair of edges to measure it comes back
    // unchanged, and both edge ids stay at -1.
    EXPECT_EQ(compute_absolute_thickness(), 1e18);
    EXPECT_EQ(physics::thickness_edge_first, -1);
    EXPECT_EQ(physics::thickness_edge_second, -1);
}

TEST_F(MeasureTest, RadiiOfCircles) {
    store_test::add_component(store_test::circle(40, 3.0, 1.0), true);
    store_test::add_component(store_test::circle(40, 1.0, 0.0, 10.0), true);
    double mean_square = 0;
    EXPECT_NEAR(component_radius_of_gyration(0, &mean_square), 3.0, 1e-12);
    EXPECT_NEAR(mean_square, 9.0, 1e-12);
    // The radius is taken about the component's own centroid, so centring this circle at x = 10
    // does not matter.
    EXPECT_NEAR(component_radius_of_gyration(1), 1.0, 1e-12);
    EXPECT_EQ(component_radius_of_gyration(2), 0);
    EXPECT_NEAR(radius_of_gyration_first_component(), 3.0, 1e-12);

    // Only beads count here, not the edges between them: the edges of the first 40-gon come as
    // near the axis as 3 cos(pi/40), about 2.991, yet 3 is expected.
    double high, low;
    // Axial distances run over both circles: 3 for the first, 9 .. 11 for the second.
    EXPECT_NEAR(compute_axial_radius_range(high, low), 3.0, 1e-12);
    EXPECT_NEAR(high, 11.0, 1e-12);

    Point max_corner, min_corner;
    double radius = -1;
    compute_component_extent(max_corner, min_corner, radius, 1);
    EXPECT_NEAR(radius, 1.0, 1e-12);
    EXPECT_NEAR(max_corner.x, 11.0, 1e-12);
    EXPECT_NEAR(min_corner.x, 9.0, 1e-12);
    // A component index past the last one leaves the outputs untouched, so the -1 has to survive
    // the call.
    radius = -1;
    compute_component_extent(max_corner, min_corner, radius, 5);
    EXPECT_EQ(radius, -1);
}

TEST_F(MeasureTest, SpanAndExtentAboutTheCentroid) {
    // The four beads average to the origin. The farthest lies 2 away, which is the extent, and the
    // long diagonal gives the span of 4.
    store_test::add_component({{-2, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, -1, 0}}, true);
    EXPECT_NEAR(link_extent_radius(), 2.0, 1e-12);
    EXPECT_NEAR(link_span_about_centroid(), 4.0, 1e-12);
}

TEST_F(MeasureTest, DistanceRangeIncludesTheNearestPointOfEachEdge) {
    // One edge passing the origin at distance 1; its ends are sqrt 2 away.
    store_test::add_component({{-1, 1, 0}, {1, 1, 0}}, false);
    double high, low;
    // The return value is the larger end, sqrt(1 + 1) at the beads. The axial range above returns
    // its smaller end instead.
    EXPECT_NEAR(compute_bead_distance_range(high, low), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(low, 1.0, 1e-12);
}

TEST_F(MeasureTest, LevelCrossingsCountStrandsThroughALevel) {
    // A circle in the xz plane crosses every inner level twice; a trefoil about z four
    // times at some level (its heights rise and fall three times).
    std::vector<Point> upright;
    for (const Point& p : store_test::circle(36, 2.0)) upright.push_back(Point{p.x, 0, p.y});
    store_test::add_component(upright, true);
    EXPECT_EQ(max_level_crossings(Point{0, 0, 1}), 2);
    // The scratch vectors hold the beads in the frame of the direction: the height last.
    EXPECT_NEAR(model::bead_scratch_vectors[9].z, model::bead_positions[9].z, 1e-12);
    // Seen along y the circle is flat: its beads share height 0, so there is no inner level to
    // cross.
    EXPECT_EQ(max_level_crossings(Point{0, 1, 0}), 0);
}

TEST_F(MeasureTest, EdgeLengthStatisticsOfOpenAndClosedComponents) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, true);
    // The same three beads left open lose the closing edge of length sqrt 10. Edges 1 and 3
    // remain, so the total is 4, the ratio 3 and the average 4 / 2, divided by edges and not by
    // beads.
    store_test::add_component({{0, 0, 5}, {1, 0, 5}, {1, 3, 5}}, false);
    double ratio, average, total;
    EXPECT_NEAR(component_edge_length_stats(false, 0, ratio, average, total), 1 + 3 + std::sqrt(10.0), 1e-12);
    EXPECT_NEAR(ratio, std::sqrt(10.0), 1e-12);
    EXPECT_NEAR(average, total / 3, 1e-12);
    EXPECT_NEAR(component_edge_length_stats(false, 1, ratio, average, total), 4.0, 1e-12);
    EXPECT_NEAR(ratio, 3.0, 1e-12);
    EXPECT_NEAR(average, 2.0, 1e-12);
    // With this radius 2 * pi * r is 1, so the printed aspect equals the total length, 4.00.
    prm::cyl_rad = 1.0 / (2 * M_PI);
    const std::string line =
        store_test::output_of([&] { component_edge_length_stats(true, 1, ratio, average, total); });
    // The ids in parentheses are numbered through the whole store: component 1 begins at bead 3,
    // so its edges start at beads 3 and 4.
    EXPECT_EQ(line,
              "#1: Nb 3 tot 4.000000 aspect 4.00 min 1.000000 (3) max 3.000000 (4) max/min 3.000000 aver "
              "2.000000\n");
}

TEST_F(MeasureTest, AngleStatisticsOfARegularPolygon) {
    // A unit square: every angle is exactly 90 degrees, so the first bead holds both
    // extremes; turning angles are 180 minus the inner ones.
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    // Bead 0 of a closed component has the last bead, 3, as its predecessor.
    EXPECT_EQ(store_test::output_of([] { component_angle_stats(0); }),
              "#0: min 90.000000 (3<--0-->1) max 90.000000 (3<--0-->1)  max/min 1.000000  aver 90.000000\n");
    store_test::add_component(store_test::circle(8, 1.0, 4.0), true);
    // A regular octagon turns by 360 / 8 = 45 degrees at each bead. The short form prints bare
    // fields, which lets sscanf read them back.
    physics::angle_turning_mode = physics::angle_short_form = true;
    const std::string line = store_test::output_of([] { component_angle_stats(1); });
    double smallest, largest, ratio, average;
    int c, a, b;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %lf %d %lf %d %lf %lf", &c, &smallest, &a, &largest, &b, &ratio,
                          &average),
              7)
        << line;
    EXPECT_EQ(c, 1);
    EXPECT_NEAR(smallest, 45, 1e-9);
    EXPECT_NEAR(largest, 45, 1e-9);
    EXPECT_NEAR(average, 45, 1e-9);
    // Rounding decides which of eight equal angles wins, so only the range is checked: the octagon
    // follows the square and owns beads 4 to 11.
    EXPECT_TRUE(a >= 4 && a < 12 && b >= 4 && b < 12) << line;
}

TEST_F(MeasureTest, OpenComponentOfTwoBeadsHasNoAngle) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}}, false);
    physics::angle_short_form = true;
    const std::string line = store_test::output_of([] { component_angle_stats(0); });
    // No bead has two neighbours, so the start values show through: smallest 1e9, largest 0, ids
    // -1 and ratio 0 / 1e9 = 0. The average over no angles is 0 / 0, hence the nan below.
    EXPECT_EQ(line.rfind("0 1000000000.000000 -1 0.000000 -1 0.000000 ", 0), 0u) << line;
    EXPECT_NE(line.find("nan"), std::string::npos) << line;
}

TEST_F(MeasureTest, ThicknessOfASquareIsItsSide) {
    store_test::add_component({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
    EXPECT_DOUBLE_EQ(compute_absolute_thickness(), 2.0);
    // Neighbouring edges touch and must not count, or the result would be 0. Edges 1 and 3 are
    // also 2 apart, but an equal distance does not replace the pair found first.
    EXPECT_EQ(physics::thickness_edge_first, 0);
    EXPECT_EQ(physics::thickness_edge_second, 2);
    EXPECT_DOUBLE_EQ(inverse_thickness(), 0.5);
}

TEST_F(MeasureTest, ThicknessSkipsPairsWhoseProjectionsMiss) {
    // A straight chain: every pair of edges lies end to end, so none is measured.
    store_test::add_component(store_test::line(6), false);
    EXPECT_EQ(compute_absolute_thickness(), 1e18);
    EXPECT_EQ(physics::thickness_edge_first, -1);
    // A hairpin: the two long legs face each other 0.5 apart.
    store_test::fresh_store(2000, 20);
    store_test::add_component({{0, 0, 0}, {4, 0, 0}, {4, 0.5, 0}, {0, 0.5, 0}, {-3, 7, 0}}, false);
    EXPECT_DOUBLE_EQ(compute_absolute_thickness(), 0.5);
    EXPECT_EQ(physics::thickness_edge_first, 0);
    EXPECT_EQ(physics::thickness_edge_second, 2);
    // The near points lie one on each leg, so their y values are those of the legs.
    EXPECT_DOUBLE_EQ(physics::thickness_near_first.y, 0.0);
    EXPECT_DOUBLE_EQ(physics::thickness_near_second.y, 0.5);
}

TEST_F(MeasureTest, MinEdgeDistanceWithTwoComponentsLooksAtTheLastOne) {
    store_test::add_component({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
    store_test::add_component({{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}}, true);
    EXPECT_DOUBLE_EQ(compute_absolute_thickness(), 2.0);
    // Only edges of the last component against those of the other count, giving the 5 between the
    // planes. The 2 across each square, which the thickness search finds, is ignored.
    EXPECT_DOUBLE_EQ(compute_min_edge_distance(), 5.0);
    // The first id belongs to the last component, beads 4 to 7, and the second to the earlier one.
    // The result lands in the same globals as the thickness search, so it overwrites that answer.
    EXPECT_GE(physics::thickness_edge_first, 4);
    EXPECT_LT(physics::thickness_edge_second, 4);
}

}  // namespace
