// Refinement by a factor (smooth curves through the edge midpoints) and by resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "construct/refine.h"
#include "model/store_listeners.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

struct Refine : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store(400, 20);
    }
    void TearDown() override { fresh_store(); }
};

TEST_F(Refine, ClosedPolygonGetsFactorTimesItsBeadsThroughTheOldMidpoints) {
    const std::vector<Point> old = circle(10, 3.0);
    add_component(old, true);
    refine_by_factor(3, true);
    ASSERT_EQ(model::bead_count, 30);
    EXPECT_EQ(prm::nbeads, 30);
    for (int k = 0; k < 10; k++) {
        Point m;
        point_midpoint(m, old[(k + 9) % 10], old[k]);
        EXPECT_LT(point_distance(model::bead_positions[3 * k], m), 1e-12) << k;
    }
    EXPECT_TRUE(consistent());
}

// An open chain keeps its ends; a two-bead one gets its midpoint and a one-bead one stays.
TEST_F(Refine, OpenComponentsKeepTheirEnds) {
    add_component(line(5), false);
    add_component(line(2, 1.0, 4.0), false);
    add_component({Point{9, 9, 9}}, false);
    add_component(circle(4), true);
    std::vector<int> map;
    bead_renumber_listeners.enter("test", [&](const BeadRenumbering& m) { map = m; });
    refine_by_factor(2, false);
    bead_renumber_listeners.remove("test");
    ASSERT_EQ(model::component_count, 4);
    EXPECT_EQ(component_bead_count(0), 9);
    EXPECT_EQ(component_bead_count(1), 3);
    EXPECT_EQ(component_bead_count(2), 1);
    EXPECT_EQ(component_bead_count(3), 8);
    EXPECT_EQ(model::bead_positions[0].x, 0.0);
    EXPECT_EQ(model::bead_positions[8].x, 4.0);
    EXPECT_EQ(model::bead_positions[10].x, 0.5);
    EXPECT_EQ(model::bead_positions[12].x, 9.0);
    // the holders of bead numbers follow: the ends exactly, inner beads to their run
    ASSERT_EQ(map.size(), 12u);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[4], 8);
    EXPECT_EQ(map[7], 12);
    EXPECT_TRUE(consistent());
}

TEST_F(Refine, RefusalsLeaveTheLinkAsItWas) {
    add_component(circle(100, 10.0), true, "ring");
    add_component(line(5), false);
    const StoreState before = StoreState::take();
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"refine 1", " *** refinement must be greater than 1\n"},
        {"refine 4", " *** not enough space to make refinement\n"},
        {"refine nbeads 2", " *** bad value of 2 for number of beads\n"},
        {"refine nbeads 99999", " *** bad value of 99999 for number of beads\n"},
        {"refine equilateral 0", " *** surprising value of 0.000000 for requested length of edges\n"},
        {"refine bends fish", " *** unknown option `fish'\n"},
        {"refine nbeads", " *** incorrect usage of command\n"},
        {"refine nbeads x",
         " *** Usage: refine nbeads xVALUE\n            where VALUE is a positive integer\n"},
        {"refine nbeads y7", " *** bad value of 0 for number of beads\n"},
        {"refine nbeads x0", ""},
        // 6.7e11 edges of 1e-10
        {"refine equilateral 0.0000000001", " *** too many beads (2147483647) to make construction\n"},
        {"refine equilateral 0.001", " *** too many beads (66821) to make construction\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.message);
        EXPECT_TRUE(before.same_as_now());
    }
}

// The x form rounds the bead count to a multiple (halves up); the resampled link keeps
// its components and names.
TEST_F(Refine, ResamplingToABeadCount) {
    const struct {
        const char* line;
        int beads;
    } cases[] = {
        {"refine nbeads x7", 98},       {"refine nbeads x8", 104},          {"refine nbeads 0.5", 50},
        {"refine nbeads mult 0.5", 50}, {"refine equilateral 2", 31},       {"refine nbeads 40", 40},
        {"refine n 60 merge", 60},      {"refine equilateral 1 bends", 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fresh_store(400, 20);
        add_component(circle(100, 10.0), true, "ring");
        run(c.line);
        EXPECT_NEAR(model::bead_count, c.beads, 1);
        EXPECT_STREQ(model::component_table[0].name, "ring");
        EXPECT_EQ(model::component_count, 1);
        EXPECT_TRUE(consistent());
    }
    fresh_store(400, 20);
    add_component(circle(100, 10.0), true, "ring");
    prm::verbose = 2;
    EXPECT_NE(run("refine nbeads x7").find("refining to 98 beads\n"), std::string::npos);
}

}  // namespace
