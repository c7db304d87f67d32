// DNA looping: the arc builder's length and its two failures, the loop edge counts, a
// trial's points and directions against their settings, and the browse names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/parameter_table.h"
#include "core/random.h"
#include "dna/looping.h"
#include "dna/looping_display.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "physics/utility_sphere.h"

using namespace dna;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct LoopingTest : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(2000, 40);
        // The tests write straight into these two globals, so they are copied here and put back in
        // TearDown.
        saved_settings = loop_settings;
        saved_display = loop_display;
        reset_dna_loop_state();
    }
    void TearDown() override {
        loop_settings = saved_settings;
        loop_display = saved_display;
        reset_dna_loop_state();
        store_test::fresh_store();
    }
    LoopSettings saved_settings;
    LoopDisplay saved_display;
};

// Sums the straight edges between neighbouring beads in world units; the edge from the last bead
// to the first is left out, which suits open arcs, and a single bead gives 0.
double component_polyline(int c) {
    const Component& k = model::component_table[c];
    double sum = 0;
    for (int b = k.first_bead + 1; b <= k.last_bead; b++)
        sum += point_distance(model::bead_positions[b - 1], model::bead_positions[b]);
    return sum;
}

Point unit(double x, double y, double z) {
    Point p{x, y, z};
    point_unit(p, p);
    return p;
}

TEST_F(LoopingTest, ArcMeetsItsTargetLengthInWorldUnits) {
    // Quarter turns of the sphere with the tangents pointing away from it.
    const struct {
        // p0 and p3 are the ends on the unit sphere, t0 and t3 the tangents there; length is in
        // sphere radii. In the third row the ends are opposite poles, 2 apart instead of sqrt(2).
        Point p0, t0, p3, t3;
        int n;
        double length;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, 10, 7.2},
        {{0, 0, 1}, unit(0, 0.5, 1), {1, 0, 0}, unit(1, 0.3, 0), 20, 14.4},
        {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, 30, 9.0},
    };
    for (const auto& c : cases) {
        store_test::fresh_store(2000, 40);
        ASSERT_TRUE(dna_create_arc(c.p0, c.t0, c.p3, c.t3, c.n, c.length));
        ASSERT_EQ(model::component_count, 1);
        EXPECT_EQ(model::bead_count, c.n + 1);
        EXPECT_EQ(model::component_table[0].closed, 0);
        const double r = utility_sphere_radius;
        // Dividing by the radius brings the world length back to the units of the request; 7.2 may
        // be off by 0.0144.
        EXPECT_NEAR(component_polyline(0) / r, c.length, 0.002 * c.length);
        // The ends lie on the sphere at the given points.
        const Point& first = model::bead_positions[0];
        EXPECT_NEAR(first.x, utility_sphere_centre.x + r * c.p0.x, 1e-9);
        EXPECT_NEAR(first.z, utility_sphere_centre.z + r * c.p0.z, 1e-9);
    }
}

TEST_F(LoopingTest, ArcFailsShorterThanItsChordAndAtTheChordItself) {
    const Point a{1, 0, 0}, b{0, 1, 0};
    const double chord = std::sqrt(2.0);
    // Two points 1.41421 apart cannot be joined by a length of 1.40007, whatever the curve.
    EXPECT_FALSE(dna_create_arc(a, Point{1, 0, 0}, b, Point{0, 1, 0}, 10, chord * 0.99));
    // Every curved sample is longer than the chord: no bracket within 22 curves.
    EXPECT_FALSE(dna_create_arc(a, Point{1, 0, 0}, b, Point{0, 1, 0}, 10, chord));
    // Both failures must leave no half-built component behind.
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(model::bead_count, 0);
}

TEST_F(LoopingTest, EdgeCountsFollowTheLengthRatio) {
    // The shorter loop gets n edges and the longer one n times the length ratio, rounded: 14.4 /
    // 7.2 gives 20, and 7.6 / 5 = 1.52 gives 15.2, hence 15. Either loop may be the longer, as the
    // third row shows with 24 and 12.
    const struct {
        double l0, l1;
        int n, e0, e1;
    } cases[] = {
        {7.2, 14.4, 10, 10, 20}, {7.2, 7.2, 10, 10, 10}, {14.4, 7.2, 12, 24, 12}, {5, 7.6, 10, 10, 15}};
    for (const auto& c : cases) {
        loop_settings.length0 = c.l0;
        loop_settings.length1 = c.l1;
        loop_settings.edges = c.n;
        int e0 = 0, e1 = 0;
        dna_loop_edge_counts(e0, e1);
        EXPECT_EQ(e0, c.e0) << c.l0 << " " << c.l1;
        EXPECT_EQ(e1, c.e1) << c.l0 << " " << c.l1;
    }
}

TEST_F(LoopingTest, TrialsKeepPointsAndDirectionsWithinTheirSettings) {
    sRand(11);
    loop_settings.arc_min = loop_settings.arc_max = 90;
    loop_settings.cone = 50;
    loop_settings.fangle = 40;
    loop_settings.acn_i_min = loop_settings.acn_d_min = 0;
    loop_settings.acn_i_max = loop_settings.acn_d_max = 100;  // every ACN passes
    int successes = 0;
    // A trial may fail, so up to 200 are made to collect 20 successes; the count checked after the
    // loop keeps the test from passing with none.
    for (int i = 0; i < 200 && successes < 20; i++) {
        if (!dna_create_arcs()) continue;
        successes++;
        const LoopGeometry& g = loop_record.geometry;
        // The arc was pinned to 90 degrees, so the two points of a pair are perpendicular and
        // their dot product is 0.
        EXPECT_NEAR(point_dot(g.t0, g.u0), 0, 1e-9);
        EXPECT_NEAR(point_dot(g.v0, g.w0), 0, 1e-9);
        // The cone setting is the full opening: 50 lets a direction lean 25 degrees from the
        // radius through its point. The fan angle of 40 likewise allows 20 to either side.
        EXPECT_LE(std::acos(point_dot(g.dir_t, g.t0)), 25 * kPi / 180 + 1e-9);
        EXPECT_LE(std::acos(point_dot(g.dir_v, g.v0)), 25 * kPi / 180 + 1e-9);
        // The fan directions lie across the opposite loop's exit direction.
        EXPECT_NEAR(point_dot(g.dir_w, g.dir_t), 0, 1e-9);
        EXPECT_NEAR(point_dot(g.dir_u, g.dir_v), 0, 1e-9);
        EXPECT_LE(std::fabs(loop_record.fan_u), 20 + 1e-9);
        // DIRECT stays in the store: u0-v0 and w0-t0, both open, outside the sphere.
        EXPECT_EQ(dna_loop_type, kLoopDirect);
        ASSERT_EQ(model::component_count, 2);
        const double r = utility_sphere_radius;
        for (int c = 0; c < 2; c++) {
            const Component& k = model::component_table[c];
            for (int b = k.first_bead + 1; b < k.last_bead; b++)
                EXPECT_GE(point_distance(model::bead_positions[b], utility_sphere_centre), r - 1e-9);
        }
        // Both pairings start at u0; the direct first loop ends at v0 and the inverse one at w0.
        EXPECT_NEAR(loop_record.direct.chord0, point_distance(g.u0, g.v0), 1e-12);
        EXPECT_NEAR(loop_record.inverse.chord0, point_distance(g.u0, g.w0), 1e-12);
        // This test sets no lengths, so 7.2 and 14.4 are those loop_settings came with.
        EXPECT_NEAR(loop_record.direct.length0, 7.2, 0.02);
        EXPECT_NEAR(loop_record.direct.length1, 14.4, 0.03);
    }
    EXPECT_GT(successes, 0);
}

TEST_F(LoopingTest, CloseAngleRefusesPointsTooNearEachOther) {
    // Every trial that passes keeps v0 and w0 at least the close angle from t0 and u0.
    sRand(3);
    loop_settings.close_angle = 60;
    // The cosine is a field of its own, which assigning the angle does not update, so both are
    // set.
    loop_settings.close_cos = std::cos(60 * kPi / 180);
    loop_settings.acn_i_max = loop_settings.acn_d_max = 100;
    loop_settings.acn_d_min = 0;
    for (int i = 0; i < 300; i++) {
        if (!dna_create_arcs()) continue;
        const LoopGeometry& g = loop_record.geometry;
        // The cosine falls as the angle grows, so at least 60 degrees apart means a dot product of
        // at most 0.5.
        for (const Point* p : {&g.v0, &g.w0})
            for (const Point* q : {&g.t0, &g.u0})
                EXPECT_LE(point_dot(*p, *q), loop_settings.close_cos + 1e-12);
    }
}

// The section's length field and the bytes after it, by save level.
TEST_F(LoopingTest, DnalLengthFollowsTheSaveLevel) {
    const struct {
        int level;
        int32_t length;
    } cases[] = {{0, 108}, {1, 128}, {2, 128}, {3, 108}};
    // The fixture keeps no copy of loop_record, so the level is put back by hand.
    const int saved_level = loop_record.save_level;
    for (const auto& c : cases) {
        loop_record.save_level = c.level;
        FILE* f = std::tmpfile();
        ASSERT_TRUE(f);
        ASSERT_TRUE(save_DNAL_section(f));
        const long size = std::ftell(f);
        std::rewind(f);
        unsigned char b[4] = {0, 0, 0, 0};
        ASSERT_EQ(std::fread(b, 1, 4, f), 4u);
        std::fclose(f);
        // The length is stored high byte first and leaves out its own four bytes: level 0 stores
        // 108 and writes 112 bytes in all.
        EXPECT_EQ(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3], c.length) << c.level;
        EXPECT_EQ(size, 4 + c.length) << c.level;
    }
    loop_record.save_level = saved_level;
}

TEST_F(LoopingTest, BackgroundValueGivesAGreyOfRoundedBytes) {
    const double saved_value = prm::bgvalue;
    const int saved_background = prm::background;
    // The value is clamped to 0..1, then scaled by 255 and rounded: 0.5 gives 127.5, hence 128.
    const struct {
        double value;
        unsigned grey;
    } cases[] = {{0.5, 128}, {0.0, 0}, {1.0, 255}, {1.7, 255}, {-0.2, 0}};
    for (const auto& c : cases) {
        prm::bgvalue = c.value;
        dna_background_value_set();
        // The top byte stays 0xff and the grey fills the other three, so 128 gives 0xff808080.
        EXPECT_EQ(static_cast<unsigned>(prm::background), 0xff000000u | c.grey << 16 | c.grey << 8 | c.grey)
            << c.value;
        // The clamped value is also written back to the parameter, so 1.7 does not survive the
        // call.
        EXPECT_GE(prm::bgvalue, 0.0);
        EXPECT_LE(prm::bgvalue, 1.0);
    }
    prm::bgvalue = saved_value;
    prm::background = saved_background;
}

TEST_F(LoopingTest, BrowseNamesAndSteps) {
    char name[16];
    loop_display.browse_digits = 3;
    dna_browse_name(name, sizeof name, 7);
    EXPECT_STREQ(name, "007");
    loop_display.browse_digits = 5;
    dna_browse_name(name, sizeof name, 999);
    EXPECT_STREQ(name, "00999");
    // Stepping back from index 0 wraps to the last solution (its read finds no file).
    loop_display.browse_digits = 3;
    loop_display.browse_count = 1000;
    loop_display.browse_index = 0;
    dna_browse_up_down(-1);
    EXPECT_EQ(loop_display.browse_index, 999);
    // 999 + 1 equals the count and wraps to 0.
    dna_browse_up_down(1);
    EXPECT_EQ(loop_display.browse_index, 0);
}

}  // namespace
