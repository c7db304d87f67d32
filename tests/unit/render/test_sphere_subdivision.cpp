// The icosahedron subdivision (triangle counts, unit corners, the time limit) and the
// two radial fittings of the link.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/parameter_table.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/sphere_subdivision.h"

using namespace store_test;

namespace {

// The subdivision hands each triangle to a callback, and the tests gather the corners in this
// shared vector, three in a row per triangle, so each run must clear it first. The radial fittings
// are tested on beads put in the store, whose positions are changed in place and then read back.
std::vector<Point> corners;
void collect(const Point& a, const Point& b, const Point& c) { corners.insert(corners.end(), {a, b, c}); }

TEST(SphereSubdivision, TriangleCountsAndUnitCorners) {
    for (int levels : {0, 1, 2, 3}) {
        SCOPED_TRACE(levels);
        corners.clear();
        const SubdivisionResult r = subdivide_icosahedron(levels, collect);
        EXPECT_TRUE(r.completed);
        // Each level splits a triangle into four, so there are 20 * 4^levels triangles of three
        // corners: 960 corners at level 2.
        EXPECT_EQ(corners.size(), 3u * 20u * (1u << (2 * levels)));
        for (const Point& p : corners) ASSERT_NEAR(point_length(p), 1.0, 1e-12);
    }
    // level 0 hands over the faces from the last to the first, corners 0, 2, 1
    corners.clear();
    subdivide_icosahedron(0, collect);
    const int* last = icosahedron_faces[19];
    EXPECT_TRUE(points_equal(corners[0], icosahedron_vertices[last[0]]));
    EXPECT_TRUE(points_equal(corners[1], icosahedron_vertices[last[2]]));
    EXPECT_TRUE(points_equal(corners[2], icosahedron_vertices[last[1]]));
}

TEST(SphereSubdivision, TimeLimitStopsIt) {
    corners.clear();
    int out = 0;
    PrintedText printed;
    // A limit of 0 is used up at once, so the run ends before the first triangle is handed over.
    const SubdivisionResult r = subdivide_icosahedron_timed(&out, 2, collect, 0.0);
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(out, 108);
    EXPECT_EQ(render::subdivision_time_limit, 10000000);
    EXPECT_NE(printed.text().find("icosahedron subdivision timeout"), std::string::npos);
}

struct RadialFitting : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

TEST_F(RadialFitting, ScaleToRadius) {
    // The centroid is (2, 2, 1) and the farthest bead, the third, is 2 away from it, so a radius
    // of 5 scales by 2.5.
    add_component({{1, 1, 1}, {3, 1, 1}, {2, 4, 1}}, true);
    scale_knot_to_radius(true, 5);
    Point c{};
    double r = 0;
    for (int b = 0; b < 3; b++) point_add(c, c, model::bead_positions[b]);
    point_scale(c, c, 1.0 / 3);
    for (int b = 0; b < 3; b++) r = std::fmax(r, point_distance(model::bead_positions[b], c));
    EXPECT_NEAR(r, 5, 1e-12);
    EXPECT_NEAR(c.x, 2, 1e-12);  // the centroid stays
    EXPECT_NEAR(c.y, 2, 1e-12);
}

TEST_F(RadialFitting, CoincidentBeadsAndTheOrigin) {
    // All beads lie on their centroid, so the largest distance is 0 and no factor can reach 5; the
    // beads must stay put.
    add_component({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, true);
    scale_knot_to_radius(true, 5);
    EXPECT_TRUE(points_equal(model::bead_positions[1], Point{2, 2, 2}));
    fresh_store();
    // Projection works from the origin, not the centroid: (3, 4, 0) has length 5 and is doubled to
    // (6, 8, 0). The bead at the origin has no direction and stays.
    add_component({{0, 0, 0}, {3, 4, 0}, {0, 0, -2}}, true);
    project_beads_to_sphere(true, 10);
    EXPECT_TRUE(points_equal(model::bead_positions[0], Point{}));
    EXPECT_NEAR(model::bead_positions[1].x, 6, 1e-12);
    EXPECT_NEAR(model::bead_positions[1].y, 8, 1e-12);
    EXPECT_NEAR(model::bead_positions[2].z, -10, 1e-12);
    project_beads_to_sphere(false, 0);  // 3 when not given
    EXPECT_NEAR(point_length(model::bead_positions[1]), 3, 1e-12);
}

}  // namespace
