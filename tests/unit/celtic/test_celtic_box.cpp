// The box builder: the faces of the mask, their links across the box's edges, the
// knot paths around the box, and the refused sizes.
#include <gtest/gtest.h>

#include "celtic/box.h"
#include "celtic_support.h"
#include "printed_text.h"

namespace {

using CelticBox = CelticFixture;

int links() {
    int n = 0;
    for (const CelticCell& c : celtic::design.cells)
        for (int nb : c.neighbours) n += nb >= 0;
    return n;
}

TEST_F(CelticBox, TheCubeRunsFourLoopsAroundItsFaces) {
    {
        PrintedText printed;
        ASSERT_TRUE(build_celtic_box(1, 1, 1, 63));
        EXPECT_EQ(printed.text(), "number of cells is 6\nusing new method\n");
    }
    EXPECT_EQ(celtic::design.grid_type, "Mesh");
    ASSERT_EQ(celtic::design.cells.size(), 6u);
    EXPECT_EQ(links(), 24);
    // every cell's normal points out of the box
    for (const CelticCell& c : celtic::design.cells) {
        const double out = c.normal.x * c.centre.x + c.normal.y * c.centre.y + c.normal.z * c.centre.z;
        EXPECT_GT(out, 0) << c.index;
    }
    int steps = 0, paths = 0;
    ASSERT_TRUE(complete_knot_diagram(&steps, &paths));
    EXPECT_EQ(steps, 24);
    EXPECT_EQ(paths, 4);
    EXPECT_EQ(celtic::crossing_count, 12);
}

TEST_F(CelticBox, FacesAndLinks) {
    const struct {
        int a, b, c, mask;
        size_t cells;
        int links;
    } cases[] = {
        {2, 1, 1, 16, 2, 2},       // the top face alone: two cells side by side
        {1, 1, 1, 16 | 1, 2, 2},   // two faces meeting at one box edge
        {1, 1, 1, 16 | 32, 2, 0},  // opposite faces share no edge
        {2, 3, 1, 63, 22, 88},     // a closed box: every edge linked
        {3, 3, 3, 63, 54, 216},
    };
    for (const auto& c : cases) {
        PrintedText quiet;
        ASSERT_TRUE(build_celtic_box(c.a, c.b, c.c, c.mask)) << c.mask;
        EXPECT_EQ(celtic::design.cells.size(), c.cells) << c.a << c.b << c.c << " " << c.mask;
        EXPECT_EQ(links(), c.links) << c.a << c.b << c.c << " " << c.mask;
    }
    {
        PrintedText quiet;
        ASSERT_TRUE(build_celtic_box(1, 1, 1, 0));
    }
    EXPECT_EQ(celtic::design.cells.size(), 6u);
}

TEST_F(CelticBox, HideousValuesKeepTheDesign) {
    ASSERT_TRUE(grid(4, 2));
    // a size not positive, or a box of more than a million cells (2,000,000 here, and
    // 24 million of every face, which would take minutes and gigabytes)
    const int boxes[][4] = {{0, 1, 1, 63}, {-1, 1, 1, 63}, {2000, 1000, 1, 16}, {2000, 2000, 2000, 63}};
    for (const auto& box : boxes) {
        PrintedText printed;
        EXPECT_FALSE(build_celtic_box(box[0], box[1], box[2], box[3]));
        EXPECT_EQ(printed.text(),
                  " *** Hideous values for parameters.\n *** bad value of 0 for number of cells\n\n");
        EXPECT_EQ(celtic::design.cells.size(), 8u);
    }
}

}  // namespace
