// The summands of a connected sum: opened at an outer edge that lies along the y axis
// from the origin, with everything else on one side of the plane x = 0.
#include <gtest/gtest.h>

#include "construct/connected_sum.h"
#include "model/snapshots.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

struct ConnectedSum : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

TEST_F(ConnectedSum, SummandsLieOnTheirSidesWithTheEdgeOnTheYAxis) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left);
        fresh_store();
        add_component(circle(12, 3.0, 1.0, 4.0), true, "ring");
        construct::summand_minmaxh = 1e19;
        ASSERT_TRUE(prepare_summand(0, left));
        EXPECT_EQ(model::component_table[0].closed, 0);
        EXPECT_EQ(model::bead_count, 12);
        // left: the edge's first bead is last now, at the origin; right: its second
        // bead is first, at the origin; the other end lies on the -y axis
        const Point& at_origin = model::bead_positions[left ? 11 : 0];
        const Point& below = model::bead_positions[left ? 0 : 11];
        EXPECT_LT(point_length(at_origin), 1e-9);
        EXPECT_NEAR(below.x, 0, 1e-9);
        EXPECT_NEAR(below.z, 0, 1e-9);
        EXPECT_LT(below.y, 0);
        for (int b = 1; b < 11; b++)
            EXPECT_TRUE(left ? model::bead_positions[b].x < 0 : model::bead_positions[b].x > 0) << b;
        EXPECT_LE(construct::summand_minmaxh, 1.02);
        EXPECT_TRUE(consistent());
    }
}

TEST_F(ConnectedSum, AnOpenSummandIsRefusedUntouched) {
    add_component(line(5), false);
    const StoreState before = StoreState::take();
    EXPECT_EQ(output_of([] { EXPECT_FALSE(prepare_summand(0, true)); }),
              " *** can only do direct sum on closed components\n");
    EXPECT_TRUE(before.same_as_now());
}

// Two prepared circles side by side join into one closed component holding every bead.
TEST_F(ConnectedSum, TwoCirclesJoinIntoOneClosedComponent) {
    auto prepared = [](int n, bool left) {
        fresh_store();
        add_component(circle(n, 2.0), true);
        EXPECT_TRUE(prepare_summand(0, left));
        return std::vector<Point>(model::bead_positions, model::bead_positions + n);
    };
    const std::vector<Point> a = prepared(10, true), b = prepared(8, false);
    fresh_store();
    add_component(a, false);
    add_component(b, false);
    ASSERT_TRUE(join_summands(0, 1));
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 18);
    EXPECT_EQ(model::component_table[0].closed, 1);
    EXPECT_EQ(prm::ncomps, 1);
    // every edge of the sum is short: the summands meet where they were opened
    for (int j = 0; j < 18; j++)
        EXPECT_LT(point_distance(model::bead_positions[j], model::bead_positions[model::bead_next[j]]), 2.5)
            << j;
    EXPECT_TRUE(consistent());
}

}  // namespace
