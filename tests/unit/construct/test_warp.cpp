// Warps: the annulus maps, the roll, and the warping link's frames, with the refusals
// that move no bead.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "construct/warp.h"
#include "core/output.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "printed_text.h"

using namespace store_test;

namespace {

struct Warp : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store(2000, 20);
    }
    void TearDown() override { fresh_store(); }
};

std::vector<Point> positions() {
    return std::vector<Point>(model::bead_positions, model::bead_positions + model::bead_count);
}

TEST_F(Warp, AnnulusToAnnulusIdentityAndRadii) {
    add_component(circle(12, 1.5), true);
    const std::vector<Point> before = positions();
    ASSERT_TRUE(warp_annulus_to_annulus(1, 2, 1, 2));
    for (int b = 0; b < model::bead_count; b++) EXPECT_NEAR(model::bead_positions[b].x, before[b].x, 1e-12);
    // radii inside, between and beyond the two radii
    const struct { double r, expected; } cases[] = {{0.5, 1.0}, {1.5, 3.0}, {3.0, 5.0}};
    for (const auto& c : cases) {
        fresh_store(2000, 20);
        add_component(circle(8, c.r), true);
        ASSERT_TRUE(warp_annulus_to_annulus(1, 2, 2, 4));
        EXPECT_NEAR(std::hypot(model::bead_positions[3].x, model::bead_positions[3].y), c.expected, 1e-12)
            << c.r;
    }
}

TEST_F(Warp, RectangleToAnnulus) {
    add_component(line(11, 1.0, 0.0), false);  // x from 0 to 10 at y = 0
    warp_rectangle_to_annulus(0, 0, 10, 4, 6, 1);
    // x spreads radially about R0, y = Y0 is the angle 0
    EXPECT_NEAR(model::bead_positions[0].x, 1.0, 1e-12);
    EXPECT_NEAR(model::bead_positions[10].x, 11.0, 1e-12);
    EXPECT_NEAR(model::bead_positions[5].y, 0.0, 1e-12);
}

TEST_F(Warp, RollRefusesAStripWithoutWidth) {
    add_component(line(5), false);
    const std::vector<Point> before = positions();
    output_of([] { EXPECT_FALSE(roll_link_into_ring(-4)); });
    EXPECT_EQ(positions()[2].x, before[2].x);
    ASSERT_TRUE(roll_link_into_ring(1));
    // circumference 5: every bead lies on the circle of radius 5 / 2pi about the y axis
    for (int b = 0; b < model::bead_count; b++)
        EXPECT_NEAR(std::hypot(model::bead_positions[b].x, model::bead_positions[b].z), 5 / (2 * M_PI),
                    1e-12);
}

TEST_F(Warp, BoundaryKindPutsTheRadialRangeOnTheSides) {
    // a ribbon standing up: side B is side A lifted by 2, so each side is a polygon
    add_component(circle(16, 10, 0), true);
    add_component(circle(16, 10, 2), true);
    ASSERT_TRUE(install_warping_link());
    fresh_store(2000, 20);
    add_component(circle(16, 1), true);
    add_component(circle(16, 2), true);
    set_warp_kind(WarpKind::boundary);
    ASSERT_TRUE(warp_along_path());
    // rmin onto side A (height 0), rmax onto side B (height 2), on the polygon of radius 10
    for (int b = 0; b < 32; b++) {
        EXPECT_NEAR(model::bead_positions[b].z, b < 16 ? 0.0 : 2.0, 1e-9);
        const double r = std::hypot(model::bead_positions[b].x, model::bead_positions[b].y);
        EXPECT_LE(r, 10 + 1e-9);
        EXPECT_GE(r, 10 * std::cos(M_PI / 16) - 1e-9);
    }
    set_warp_kind(WarpKind::conformal);
}

TEST_F(Warp, DegenerateWarpingLinksMoveNoBead) {
    struct Case {
        std::vector<Point> a, b, link;
    };
    const std::vector<Point> ring = circle(8, 5);
    const Case cases[] = {
        {ring, ring, circle(8, 1)},  // the sides coincide
        {std::vector<Point>(4, Point{1, 0, 0}), std::vector<Point>(4, Point{2, 0, 0}),
         circle(8, 1)},                                   // one point
        {circle(8, 5), circle(8, 6), line(5, 1.0, 0.0)},  // no annulus? x axis is off z
        {circle(8, 5), circle(8, 6), std::vector<Point>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}},  // on the z axis
    };
    int refused = 0;
    for (const Case& c : cases) {
        fresh_store(2000, 20);
        add_component(c.a, true);
        add_component(c.b, true);
        ASSERT_TRUE(install_warping_link());
        fresh_store(2000, 20);
        add_component(c.link, false);
        const std::vector<Point> before = positions();
        bool done = false;
        output_of([&] { done = warp_along_path(); });
        if (!done) {
            refused++;
            for (int b = 0; b < model::bead_count; b++) EXPECT_EQ(model::bead_positions[b].x, before[b].x);
        }
        for (int b = 0; b < model::bead_count; b++) EXPECT_TRUE(std::isfinite(model::bead_positions[b].x));
    }
    EXPECT_EQ(refused, 3);
}

}  // namespace
