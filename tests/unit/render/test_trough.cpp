// The trough cross-section is the whole link's bead positions scaled by 0.1, open
// exactly when component 0 is; a refused installation keeps the old section.
#include <gtest/gtest.h>

#include "model/store_test_support.h"
#include "render/trough.h"

using namespace store_test;

namespace {

struct TroughSection : ::testing::Test {
    void SetUp() override { fresh_store(2000, 20); }
    // The section is global, so it is emptied for the tests that follow.
    void TearDown() override {
        render::trough_points.clear();
        fresh_store();
    }
};

// The link has 4 + 5 = 9 beads. Point 3 is the line's last bead, (6, 1) scaled to (0.6, 0.1), and
// point 4 is the circle's first, 10 scaled to 1. Component 0 is open, which outweighs the closed
// circle.
TEST_F(TroughSection, TakesEveryBeadOfTheLinkScaledAndComponentZerosOpenness) {
    add_component(line(4, 2.0, 1.0), false);
    add_component(circle(5, 10.0), true);
    install_trough_section();
    ASSERT_EQ(render::trough_point_count, 9);
    EXPECT_TRUE(render::trough_section_open);
    EXPECT_DOUBLE_EQ(render::trough_points[3].x, 0.6);
    EXPECT_DOUBLE_EQ(render::trough_points[3].y, 0.1);
    EXPECT_DOUBLE_EQ(render::trough_points[4].x, 1.0);

    fresh_store(2000, 20);
    add_component(circle(3), true);
    install_trough_section();
    EXPECT_EQ(render::trough_point_count, 3);
    EXPECT_FALSE(render::trough_section_open);
}

TEST_F(TroughSection, BadBeadCountsKeepTheOldSection) {
    // The old section has 6 points and is open, while the refused circles are closed, so a wrong
    // installation would show in the count and in the flag.
    add_component(circle(6), false);
    install_trough_section();
    for (int beads : {2, 1001}) {
        fresh_store(2000, 20);
        add_component(circle(beads), true);
        install_trough_section();
        ASSERT_EQ(render::trough_point_count, 6) << beads << " beads";
        EXPECT_TRUE(render::trough_section_open);
    }
}

}  // namespace
