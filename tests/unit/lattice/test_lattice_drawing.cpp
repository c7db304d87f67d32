// The sites the lattice drawing walks: the taken and the free sites of a display region
// in drawing order, and nothing at all for a region that leaves the lattice.
#include <gtest/gtest.h>

#include <vector>

#include "lattice/lattice_drawing.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

std::vector<IntPoint> sites(const CubicLatticeKnot& knot, IntPoint low, IntPoint high, unsigned char value) {
    std::vector<IntPoint> out;
    visit_display_sites(knot, low, high, value, [&](int x, int y, int z) { out.push_back({x, y, z}); });
    return out;
}

TEST(LatticeDrawing, TakenAndFreeSitesOfTheRegionInDrawingOrder) {
    auto knot = knot_from_text(kSquare, true);
    ASSERT_TRUE(knot);
    const std::vector<IntPoint> taken = sites(*knot, {-1, -1, -1}, {2, 2, 2}, 1);
    // x fastest, then y, then z; knot coordinates, not lattice ones
    const std::vector<IntPoint> expected = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    ASSERT_EQ(taken.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(taken[i].x, expected[i].x);
        EXPECT_EQ(taken[i].y, expected[i].y);
        EXPECT_EQ(taken[i].z, expected[i].z);
    }
    EXPECT_EQ(sites(*knot, {-1, -1, -1}, {2, 2, 2}, 0).size(), 4u * 4 * 4 - 4);
    // a region without the knot has free sites only
    EXPECT_TRUE(sites(*knot, {5, 5, 5}, {6, 6, 6}, 1).empty());
    EXPECT_EQ(sites(*knot, {5, 5, 5}, {6, 6, 6}, 0).size(), 8u);
}

TEST(LatticeDrawing, RegionLeavingTheLatticeDrawsNothing) {
    auto knot = knot_from_text(kSquare, true);
    ASSERT_TRUE(knot);
    const IntPoint o = knot->origin;
    const IntPoint first{-o.x, -o.y, -o.z};
    const IntPoint last{lattice_size_x - 1 - o.x, lattice_size_y - 1 - o.y, lattice_size_z - 1 - o.z};
    struct Case {
        const char* name;
        IntPoint low, high;
        bool inside;
    } cases[] = {
        {"the whole lattice", first, last, true},
        {"one below the first site", {first.x, first.y - 1, first.z}, {1, 1, 1}, false},
        {"one beyond the last site", {0, 0, 0}, {last.x, last.y, last.z + 1}, false},
        {"far beyond on both sides", {-200, -200, -200}, {200, 200, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(display_region_inside_lattice(*knot, c.low, c.high), c.inside);
        if (!c.inside) {
            EXPECT_TRUE(sites(*knot, c.low, c.high, 1).empty());
            EXPECT_TRUE(sites(*knot, c.low, c.high, 0).empty());
        }
    }
    // the region reaching over the whole lattice still finds the knot's four vertices
    EXPECT_EQ(sites(*knot, first, last, 1).size(), 4u);
}

}  // namespace
