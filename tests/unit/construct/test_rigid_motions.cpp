// Turning one component: the centre kinds, the rotation senses, and velocities that turn
// with the beads without being shifted by the centre.
#include <gtest/gtest.h>

#include <cmath>

#include "construct/rigid_motions.h"
#include "model/store_test_support.h"
#include "printed_text.h"

using namespace store_test;

namespace {

struct RotateComponent : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        reset_rigid_motion_settings();
        add_component(circle(4, 1.0), true);
        // a square of side 2 around (5, 5, 0), first bead (6, 5, 0)
        add_component({{6, 5, 0}, {5, 6, 0}, {4, 5, 0}, {5, 4, 0}}, true);
        for (int b = 4; b < 8; b++) model::bead_velocities[b] = Point{1, 0, 0};
    }
    void TearDown() override {
        reset_rigid_motion_settings();
        fresh_store();
    }
};

void expect_point(const Point& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

TEST_F(RotateComponent, CentreKinds) {
    struct Case {
        int kind;
        Point first_bead_after;
    } cases[] = {
        {0, {-5, 6, 0}},  // about the z axis through the origin
        {1, {6, 5, 0}},   // about the first bead, which stays
        {2, {5, 6, 0}},   // about the mean of the beads
        {3, {5, 6, 0}},   // about the centre of the bounding box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        ASSERT_TRUE(rotate_component(1, 'z', c.kind, 90));
        expect_point(model::bead_positions[4], c.first_bead_after.x, c.first_bead_after.y,
                     c.first_bead_after.z);
        expect_point(model::bead_velocities[4], 0, 1, 0);  // turned, never shifted
        expect_point(model::bead_positions[0], 1, 0, 0);   // the other component stays
    }
}

TEST_F(RotateComponent, SensesAndAxes) {
    ASSERT_TRUE(rotate_component(0, 'X', 0, 90));  // (0, 1, 0) -> (0, 0, 1)
    expect_point(model::bead_positions[1], 0, 0, 1);
    ASSERT_TRUE(rotate_component(0, '1', 0, 90));  // about y: z turns towards x
    expect_point(model::bead_positions[1], 1, 0, 0);
    {
        PrintedText quiet;
        set_rotation_sense("y", "l", 2);
    }
    EXPECT_EQ(rotation_sense(1), 'L');
    ASSERT_TRUE(rotate_component(0, 'y', 0, 90));  // reversed: x turns towards z
    expect_point(model::bead_positions[1], 0, 0, 1);
    const Point before = model::bead_positions[1];
    EXPECT_FALSE(rotate_component(0, 'q', 0, 90));
    expect_point(model::bead_positions[1], before.x, before.y, before.z);
}

}  // namespace
