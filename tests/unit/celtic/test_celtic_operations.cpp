// Changes to a design in place: random fills, clearing, the border frame, annulus and
// half-plane selections, corner moves and the renumbering of one cell.
#include <gtest/gtest.h>

#include <cmath>

#include "celtic/operations.h"
#include "celtic_support.h"
#include "printed_text.h"

namespace {

// Checks edits made in place to the one global design: each test builds a small grid, applies an
// operation and reads the cells back. The base set-up runs first and automatic completion is then
// switched off, so a test that needs crossings or shared edges traces the diagram itself.
// Selections are judged by summing the active flags, which counts cells as long as each flag is 0
// or 1.
struct CelticOperations : CelticFixture {
    void SetUp() override {
        CelticFixture::SetUp();
        celtic::auto_complete_knot_diagram = 0;
    }
    static int active_cells() {
        int n = 0;
        for (const CelticCell& c : celtic::design.cells) n += c.active;
        return n;
    }
};

TEST_F(CelticOperations, RandomSecondaryBreaklinesWithCertainty) {
    ASSERT_TRUE(grid(3, 3));
    for (CelticCell& c : celtic::design.cells) c.primary = {1, 1, 1, 1};
    randomize_breaklines(CelticFillTarget::secondary, 1.0);
    for (const CelticCell& c : celtic::design.cells) {
        for (size_t e = 0; e < 4; e++) {
            const bool inner = c.neighbours[e] >= 0;
            EXPECT_EQ(c.secondary[e], inner ? 1 : 0) << c.index << " " << e;
            // boundary edges keep their breaklines
            EXPECT_EQ(c.primary[e], inner ? 0 : 1) << c.index << " " << e;
        }
    }
    randomize_breaklines(CelticFillTarget::active, 0.0);
    EXPECT_EQ(active_cells(), 0);
}

TEST_F(CelticOperations, ClearingAndTheBorder) {
    ASSERT_TRUE(celtic_border(12, 12, 2, 4.0));
    EXPECT_EQ(celtic::design.cells.size(), 144u);
    // A frame two cells wide leaves an 8 by 8 hole in the 12 by 12 grid: 144 - 64 = 80.
    EXPECT_EQ(active_cells(), 80);
    celtic::design.cells[0].primary[0] = 1;
    celtic::design.cells[1].secondary[2] = 1;
    clear_breaklines(1);
    EXPECT_EQ(celtic::design.cells[0].primary[0], 0);
    EXPECT_EQ(celtic::design.cells[1].secondary[2], 1);
    EXPECT_EQ(active_cells(), 80);
    // Where 1 left the secondary mark and the hole alone, 7 also removes that mark and switches
    // the 64 cells of the hole back on.
    clear_breaklines(7);
    EXPECT_EQ(celtic::design.cells[1].secondary[2], 0);
    EXPECT_EQ(active_cells(), 144);
    PrintedText printed;
    EXPECT_FALSE(celtic_border(0, 3, 2, 4.0));
    EXPECT_EQ(printed.text(), " *** bad value for parameter\n");
}

TEST_F(CelticOperations, AnnulusAndHalfPlane) {
    // The active column counts the cells that stay on, since selected cells are switched off. For
    // the annulus a and b are the radii, and 1 < 1.414 < 2 takes all four centres; for the plane c
    // and d give the direction.
    const struct {
        bool plane, inside;
        double a, b, c, d;
        int active;
    } cases[] = {
        {false, true, 1, 2, 0, 0, 0},   // all four centres at sqrt(2) switched off
        {false, true, 0, 1, 0, 0, 4},   // none selected
        {false, false, 0, 1, 0, 0, 0},  // all outside
        {true, true, 0, 0, 1, 0, 2},    // the left half: x <= 0
        {true, false, 0, 0, 0, 1, 2},   // the upper half: y > 0
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(grid(2, 2));
        if (c.plane)
            EXPECT_TRUE(set_active_inside_outside_plane(c.inside, 0, c.a, c.b, c.c, c.d));
        else
            set_active_inside_outside(c.inside, 0, c.a, c.b, c.c, c.d);
        EXPECT_EQ(active_cells(), c.active) << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
    ASSERT_TRUE(grid(2, 2));
    PrintedText printed;
    // A direction of length 1e-6 already counts as null, and the refusal leaves all four cells
    // switched on.
    EXPECT_FALSE(set_active_inside_outside_plane(true, 0, 0, 0, 1e-6, 0));
    EXPECT_EQ(printed.text(), " *** direction can not be a null vector\n");
    EXPECT_EQ(active_cells(), 4);
}

TEST_F(CelticOperations, CornerMoves) {
    ASSERT_TRUE(grid(1, 1));
    rotate_tiling(90);
    // (1, -1) goes to (-1, -1): the turn is clockwise seen from +z
    EXPECT_NEAR(cell(0).corners[1].x, -1, 1e-12);
    EXPECT_NEAR(cell(0).corners[1].y, -1, 1e-12);
    EXPECT_EQ(celtic::design.grid_type, "Mesh");
    translate_tiling(1, 2);
    EXPECT_NEAR(cell(0).centre.x, 1, 1e-12);
    EXPECT_NEAR(cell(0).centre.y, 2, 1e-12);
    scale_tiling(3, 3, 3);
    EXPECT_NEAR(cell(0).centre.y, 6, 1e-12);
    sphere_project_tiling(10);
    for (const Point& p : cell(0).corners) EXPECT_NEAR(std::hypot(p.x, p.y, p.z), 10, 1e-12);
    ASSERT_TRUE(grid(1, 1));
    flip_celtic_grid(0);
    EXPECT_EQ(celtic::design.grid_type, "grid");
    EXPECT_NEAR(cell(0).normal.z, -1, 1e-12);
}

TEST_F(CelticOperations, RotatingACellFourTimesRestoresIt) {
    ASSERT_TRUE(grid(3, 3));
    // The two cells see the same edge under different numbers, 1 and 3, so the breakline is set on
    // both sides.
    cell(4).primary[1] = cell(5).primary[3] = 1;
    ASSERT_TRUE(complete_knot_diagram());
    const int crossings = celtic::crossing_count;
    rotate_primary_cell(4);
    // the design is the same: tracing it gives the same counts
    ASSERT_TRUE(complete_knot_diagram());
    EXPECT_EQ(celtic::crossing_count, crossings);
    // One turn moves edge 1 of the cell to place 0, and the neighbour's back reference has to
    // follow from 1 to 0 or the two sides no longer match.
    EXPECT_EQ(cell(4).primary[0], 1);
    EXPECT_EQ(cell(5).shared_edge[3], 0);
    for (int k = 0; k < 3; k++) rotate_primary_cell(4);
    cell(4).secondary[2] = 1;
    const std::vector<CelticCell> before = celtic::design.cells;
    for (int k = 0; k < 4; k++) rotate_primary_cell(4);
    // All cells are compared, because turning one cell also rewrites the references its neighbours
    // hold to it.
    for (size_t i = 0; i < before.size(); i++) {
        EXPECT_EQ(celtic::design.cells[i].neighbours, before[i].neighbours) << i;
        EXPECT_EQ(celtic::design.cells[i].shared_edge, before[i].shared_edge) << i;
        EXPECT_EQ(celtic::design.cells[i].primary, before[i].primary) << i;
        EXPECT_EQ(celtic::design.cells[i].secondary, before[i].secondary) << i;
        for (size_t k = 0; k < 4; k++)
            EXPECT_EQ(celtic::design.cells[i].corners[k].x, before[i].corners[k].x);
    }
}

TEST_F(CelticOperations, TheDualMarksOneCellOfEachRingOfFour) {
    ASSERT_TRUE(grid(4, 2, CelticGridKind::Circ, 1.0));
    construct_dual_tiling();
    EXPECT_EQ(celtic::design.grid_type, "Mesh");
    int marked = 0;
    for (const CelticCell& c : celtic::design.cells) marked += c.dual;
    // Two marks are counted and the next two checks name their cells, so the other six must be
    // unmarked.
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(cell(0).dual, 1);
    EXPECT_EQ(cell(4).dual, 1);
}

}  // namespace
