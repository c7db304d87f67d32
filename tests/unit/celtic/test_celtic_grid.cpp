// Regular and circular grids: corners, neighbour links and their invariants, the sizes
// refused, the ring width and the settings that reset restores.
#include <gtest/gtest.h>

#include <cmath>

#include "celtic/cells.h"
#include "celtic_support.h"
#include "printed_text.h"

namespace {

// Builds small grids through the fixture and checks the resulting cells in celtic::design: where
// the corners lie, which cells are linked, and what remains after a refused request. Positions are
// compared with a tolerance of 1e-12, because ring corners are computed in floating point and a
// shared corner may differ in its last digits between two cells. The later tests cover the global
// settings a grid is built with, the colour table and the check on broken links. Grid building and
// settings both work on shared globals, so a test that needs a known design builds its own first.
bool same(const Point& a, const Point& b) {
    return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12 && std::abs(a.z - b.z) < 1e-12;
}

using CelticGrid = CelticFixture;

// Corners run counterclockwise from the lower left, and edge k goes from corner k to corner k + 1,
// so edge 1 is the right side with its midpoint at (1, 0). The tertiary point 3 lies halfway from
// the centre to corner 3. With no other cell around, every neighbour and diagonal is -1.
TEST_F(CelticGrid, OneCellIsTheSquareAroundTheOrigin) {
    ASSERT_TRUE(grid(1, 1));
    ASSERT_EQ(celtic::design.cells.size(), 1u);
    const CelticCell& c = cell(0);
    const Point expected[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (size_t k = 0; k < 4; k++) {
        EXPECT_TRUE(same(c.corners[k], expected[k])) << k;
        EXPECT_EQ(c.neighbours[k], -1);
        EXPECT_EQ(c.diagonals[k], -1);
    }
    EXPECT_TRUE(same(c.tertiary[3], Point{-0.5, 0.5, 0}));
    EXPECT_TRUE(same(c.edge_midpoints[1], Point{1, 0, 0}));
    EXPECT_TRUE(same(c.normal, Point{0, 0, 1}));
    EXPECT_DOUBLE_EQ(c.tolerance, 0.4);
    EXPECT_EQ(celtic::celtic_drawing_cells, 1);
    EXPECT_EQ(celtic::design.grid_type, "grid");
}

// Every link is matched from the other side, the two cells run the shared edge in
// opposite directions, and the diagonal cell touches the corner.
TEST_F(CelticGrid, NeighbourLinksHoldTheirInvariants) {
    // The sizes include the edge cases: a single column, which has no links to the left or right,
    // and the smallest ring of three sectors, where the two side neighbours are still different
    // cells.
    const struct {
        int columns, rows;
        CelticGridKind kind;
    } cases[] = {{4, 2, CelticGridKind::Rect}, {1, 5, CelticGridKind::Rect},  {6, 6, CelticGridKind::Rect},
                 {3, 1, CelticGridKind::Circ}, {12, 3, CelticGridKind::Circ}, {5, 4, CelticGridKind::Circ}};
    for (const auto& c : cases) {
        ASSERT_TRUE(grid(c.columns, c.rows, c.kind, 3.0)) << c.columns << "x" << c.rows;
        const auto& cells = celtic::design.cells;
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.columns * c.rows));
        int links = 0;
        for (const CelticCell& a : cells) {
            // Links are stored as positions in the cell vector, so a cell's index has to equal its
            // own position.
            EXPECT_EQ(a.index, &a - cells.data());
            for (size_t e = 0; e < 4; e++) {
                if (a.neighbours[e] < 0) continue;
                links++;
                const CelticCell& b = cells[static_cast<size_t>(a.neighbours[e])];
                const size_t f = static_cast<size_t>(a.shared_edge[e]);
                EXPECT_EQ(b.neighbours[f], a.index);
                EXPECT_EQ(static_cast<size_t>(b.shared_edge[f]), e);
                // In the 4 x 2 grid, edge 1 of cell 0 meets edge 3 of cell 1. Corner 1 of cell 0
                // is (-2, 0), and so is corner (3 + 1) % 4 = 0 of cell 1. Opposite directions on
                // the shared edge mean that both cells wind the same way.
                EXPECT_TRUE(same(a.corners[e], b.corners[(f + 1) % 4])) << a.index << " edge " << e;
                EXPECT_TRUE(same(a.corners[(e + 1) % 4], b.corners[f])) << a.index << " edge " << e;
            }
            for (size_t k = 0; k < 4; k++) {
                if (a.diagonals[k] < 0) continue;
                const CelticCell& d = cells[static_cast<size_t>(a.diagonals[k])];
                bool touches = false;
                for (const Point& p : d.corners) touches = touches || same(p, a.corners[k]);
                EXPECT_TRUE(touches) << a.index << " corner " << k;
            }
        }
        // edges inside the grid, each counted from both sides
        const int inner = c.kind == CelticGridKind::Circ
                              ? c.columns * c.rows + c.columns * (c.rows - 1)
                              : (c.columns - 1) * c.rows + c.columns * (c.rows - 1);
        // A ring closes on itself, so it has as many side links as sectors, while a row has one
        // fewer than its columns. For 12 x 3 circular that is 36 + 12 x 2 = 60 inner edges and 120
        // link ends; for 4 x 2 regular it is 6 + 4 = 10 and 20.
        EXPECT_EQ(links, 2 * inner) << c.columns << "x" << c.rows;
    }
}

TEST_F(CelticGrid, CircularGridGeometry) {
    ASSERT_TRUE(grid(3, 1, CelticGridKind::Circ, 3.0));
    // The circular grid's type differs from the regular one's "grid" only in its capital letter,
    // so comparisons must respect case.
    EXPECT_EQ(celtic::design.grid_type, "Grid");
    // Edge 3 leads to the previous sector and edge 1 to the next, both wrapping around: sector 0
    // has 2 before it and sector 2 has 0 after it. Adding 2 instead of subtracting 1 keeps the
    // remainder from going negative.
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(cell(k).neighbours[3], (k + 2) % 3);
        EXPECT_EQ(cell(k).neighbours[1], (k + 1) % 3);
    }
    // sector 0 starts straight below the centre, ring 0 is the outermost ring
    EXPECT_TRUE(same(cell(0).corners[0], Point{0, -3, 0}));
    EXPECT_TRUE(same(cell(0).corners[3], Point{0, -5, 0}));
    EXPECT_NEAR(cell(0).normal.z, 1, 1e-12);
}

// A regular grid needs at least one column and one row, a circular one at least three sectors, so
// 2 x 3 is refused only for its kind. The size must be checked before the design is touched: both
// the cells and the column count of the old grid have to remain.
TEST_F(CelticGrid, BadSizesKeepTheDesign) {
    ASSERT_TRUE(grid(4, 2));
    const struct {
        int columns, rows;
        CelticGridKind kind;
    } cases[] = {{0, 2, CelticGridKind::Rect},
                 {3, -1, CelticGridKind::Rect},
                 {2, 3, CelticGridKind::Circ},
                 {0, 0, CelticGridKind::Circ}};
    for (const auto& c : cases) {
        PrintedText printed;
        EXPECT_FALSE(grid(c.columns, c.rows, c.kind));
        EXPECT_EQ(printed.text(), " *** bad value for parameter\n");
        EXPECT_EQ(celtic::design.cells.size(), 8u);
        EXPECT_EQ(celtic::design.columns, 4);
    }
}

TEST_F(CelticGrid, RingWidthOnlyWhenGivenAndPositive) {
    // The flags pair with the values after them: the inner radius is given as 3.0 and the ring
    // width as -1.0. A width that is not positive is ignored without failing the request, so the
    // default of 2.0 stays in force. With 0.5 the three rings end at 3 + 3 x 0.5 = 4.5.
    CelticGridRequest r{12, 3, CelticGridKind::Circ, true, 3.0, true, -1.0};
    ASSERT_TRUE(celtic_primary_grid(r));
    EXPECT_EQ(celtic::celtic_ring_width, 2.0);
    r.ring_width = 0.5;
    ASSERT_TRUE(celtic_primary_grid(r));
    EXPECT_EQ(celtic::celtic_ring_width, 0.5);
    // the outermost ring ends at inner radius + rows x width
    EXPECT_NEAR(std::hypot(cell(0).corners[3].x, cell(0).corners[3].y), 4.5, 1e-12);
    // an inner radius not given keeps the last one
    r.radius_given = false;
    r.ring_width_given = false;
    ASSERT_TRUE(celtic_primary_grid(r));
    EXPECT_EQ(celtic::design.inner_radius, 3.0);
}

// Each setting is first moved off its default, so that the reset has something to undo. Building
// the grid had switched celtic_drawing_cells on; the reset turns it off, yet the cells themselves
// stay, as does show_grids.
TEST_F(CelticGrid, ResetRestoresTheSettingsAndKeepsTheCells) {
    ASSERT_TRUE(grid(2, 2));
    celtic::celtic_ring_width = 7;
    celtic::celtic_smallest = 5;
    celtic::no_nugatories = 1;
    celtic::auto_complete_knot_diagram = 0;
    celtic::show_grids = 1;
    reset_celtic_settings();
    EXPECT_EQ(celtic::celtic_ring_width, 2.0);
    EXPECT_EQ(celtic::celtic_smallest, 0);
    EXPECT_EQ(celtic::no_nugatories, 0);
    EXPECT_EQ(celtic::auto_complete_knot_diagram, 1);
    EXPECT_EQ(celtic::celtic_drawing_cells, 0);
    EXPECT_EQ(celtic::show_grids, 1);
    EXPECT_EQ(celtic::design.cells.size(), 4u);
}

TEST_F(CelticGrid, ColoursByTheirKeys) {
    // The colours are global, so they are saved here and put back on the last line. That line is
    // always reached because the checks between are EXPECTs, which do not end the test.
    const celtic::CelticColours saved = celtic::colours;
    EXPECT_TRUE(set_celtic_colour("sb", Point{0, 0, 1}));
    EXPECT_EQ(celtic::colours.secondary_breakline.z, 1);
    EXPECT_EQ(celtic::colours.secondary_breakline.x, 0);
    EXPECT_TRUE(set_celtic_colour("kp", Point{0.5, 0, 0}));
    EXPECT_EQ(celtic::colours.knot_path.x, 0.5);
    // keys are whole words
    EXPECT_FALSE(set_celtic_colour("x", Point{}));
    EXPECT_FALSE(set_celtic_colour("b", Point{}));
    EXPECT_FALSE(set_celtic_colour("sbx", Point{}));
    EXPECT_EQ(celtic::colours.background.x, 0.2667);
    celtic::colours = saved;
}

TEST_F(CelticGrid, InconsistentLinksAreReported) {
    ASSERT_TRUE(grid(2, 2));
    // Works on a copy, so the broken link never enters the shared design. The true lower neighbour
    // of cell 0 in a 2 x 2 grid is cell 2.
    auto cells = celtic::design.cells;
    // cell 0's lower neighbour claims to be cell 1: the corner walks disagree
    cells[0].neighbours[0] = 1;
    PrintedText printed;
    EXPECT_FALSE(set_diagonal_neighbours(cells));
    EXPECT_EQ(printed.text(), " *** Error, inconsistent neighbour information!!\n");
}

}  // namespace
