// The designer's drawing board without a window: clicks on edges and spokes, the
// cell toggle, keys, the strokes of a frame and the view's projection; the star builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "celtic/designer.h"
#include "celtic/designer_window.h"
#include "celtic/star.h"
#include "celtic_support.h"
#include "core/parameter_table.h"
#include "printed_text.h"

namespace {

// Drives the designer through the calls a window would make (clicks, hovers, keys, panel actions)
// and reads the outcome from the shared globals in celtic:: and prm:: or from a freshly built
// frame. A test builds a grid first, because clicks and hovers are looked up among the cells of
// celtic::design. Drawing tests trace the knot next, then pick the layers through
// celtic::show_grids and inspect the strokes. Since this state outlives a test, the fixture saves
// the view and the grid sizes before each one and puts them back afterwards. The star tests at the
// end use only the builder and the resulting cells.
struct CelticDesigner : CelticFixture {
    double vscale = 0, trx = 0, try_ = 0;
    // the panel's grid sizes, which reset leaves alone
    int sizes[4] = {};
    double inner = 0;
    // The base fixture sets up first, then the current values are saved, and only then is the view
    // made plain: scale 1, no shift, 800 x 400. Saving after the assignments would make TearDown
    // restore the test's own values.
    void SetUp() override {
        CelticFixture::SetUp();
        sizes[0] = celtic::primary_grid_ncols;
        sizes[1] = celtic::primary_grid_nrows;
        sizes[2] = celtic::primary_grid_ncircum;
        sizes[3] = celtic::primary_grid_nrad;
        inner = celtic::primary_grid_innerR;
        vscale = prm::vscale;
        trx = prm::trx;
        try_ = prm::try_;
        prm::vscale = 1;
        prm::trx = prm::try_ = 0;
        celtic::show_grids = 43;
        set_celtic_view_size(800, 400);
    }
    // Runs even when an ASSERT leaves a test early, so a key still held down or a cell still
    // hovered is cleared here and cannot leak into the next test. The base fixture is torn down
    // last, in the reverse order of SetUp.
    void TearDown() override {
        celtic::primary_grid_ncols = sizes[0];
        celtic::primary_grid_nrows = sizes[1];
        celtic::primary_grid_ncircum = sizes[2];
        celtic::primary_grid_nrad = sizes[3];
        celtic::primary_grid_innerR = inner;
        prm::vscale = vscale;
        prm::trx = trx;
        prm::try_ = try_;
        celtic::cell_toggle_mode = celtic::cell_info = 0;
        celtic::hovered_cell = -1;
        set_celtic_view_size(0, 0);
        CelticFixture::TearDown();
    }
    // Every breakline of the design as text: cell, kind (p or s) and edge.
    static std::string breaklines() {
        // Entries come in cell order, then edge order, with p before s on the same edge, so a
        // whole design can be compared with one literal. Each entry ends in a space, and an empty
        // string means that no breakline is set.
        std::string s;
        for (const CelticCell& c : celtic::design.cells)
            for (int e = 0; e < 4; e++) {
                if (c.primary[static_cast<size_t>(e)])
                    s += std::to_string(c.index) + "p" + std::to_string(e) + " ";
                if (c.secondary[static_cast<size_t>(e)])
                    s += std::to_string(c.index) + "s" + std::to_string(e) + " ";
            }
        return s;
    }
};

// Exact comparison, so a stroke counts only if it carries the very values of the colour setting.
bool same_colour(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The 4 x 2 grid spans x -4..4, y -2..2; cell 0 is the square (-4..-2, 0..2), cell 1
// is right of it.
TEST_F(CelticDesigner, ClicksOnEdgesAndSpokes) {
    // Edges are numbered from the bottom counterclockwise: 0 bottom, 1 right, 2 top, 3 left. The
    // line x = -2 is therefore edge 1 of cell 0 and edge 3 of cell 1, which gives "0p1 1p3 ". The
    // centre of cell 0 is (-3, 1), so (-2.5, 1) lies halfway along its spoke to edge 1, and (-3.5,
    // 1) on the spoke to the boundary edge 3.
    const struct {
        double x, y;
        const char* after;
        const char* what;
    } cases[] = {
        {-2, 1, "0p1 1p3 ", "a shared edge sets the breakline on both sides"},
        {-4, 1, "0p3 ", "a boundary edge sets its own"},
        {-2.5, 1, "0s1 1s3 ", "a shared spoke sets both spokes"},
        {-3.5, 1, "", "a spoke at the boundary toggles nothing"},
        {-3.5, 0.5, "", "inside a cell, away from its lines"},
    };
    // the same clicks through a scaled and moved view
    const struct { double scale, x, y; } views[] = {{1, 0, 0}, {1.5, 2, -3}, {0.4, -1, 1}};
    // The click takes design coordinates, so the expected text is the same in all three views. The
    // grid is rebuilt for each case, so no breakline carries over from the case before.
    for (const auto& v : views) {
        for (const auto& c : cases) {
            ASSERT_TRUE(grid(4, 2));
            prm::vscale = v.scale;
            prm::trx = v.x;
            prm::try_ = v.y;
            simulate_celtic_click(c.x, c.y);
            EXPECT_EQ(breaklines(), c.after) << c.what << " at scale " << v.scale;
            simulate_celtic_click(c.x, c.y);
            EXPECT_EQ(breaklines(), "") << c.what << ": a second click clears it";
        }
    }
}

// A secondary breakline on the spokes across an edge locks that edge: clicking it changes nothing.
// The hover state still records the edge, and it is the frame that leaves the highlight out.
// Clearing the spokes with a second click brings the highlight back, which shows that the lock
// depends on the breakline and not on the position.
TEST_F(CelticDesigner, AnEdgeUnderASecondaryBreaklineStaysAndShowsNoHover) {
    ASSERT_TRUE(grid(4, 2));
    simulate_celtic_click(-2.5, 1);
    ASSERT_EQ(breaklines(), "0s1 1s3 ");
    simulate_celtic_click(-2, 1);
    EXPECT_EQ(breaklines(), "0s1 1s3 ");
    celtic_hover_at({-2, 1, 0});
    ASSERT_EQ(celtic::hovered_cell, 0);
    ASSERT_TRUE(celtic::hover_on_primary);
    int hover_strokes = 0;
    for (const CelticStroke& s : build_celtic_frame().strokes)
        hover_strokes += same_colour(s.colour, celtic::colours.primary_hover);
    EXPECT_EQ(hover_strokes, 0);
    // on a plain edge the hover is drawn one unit above the layer
    simulate_celtic_click(-2.5, 1);
    celtic_hover_at({-2, 1, 0});
    bool shown = false;
    for (const CelticStroke& s : build_celtic_frame().strokes)
        if (same_colour(s.colour, celtic::colours.primary_hover)) {
            ASSERT_EQ(s.points.size(), 2u);
            EXPECT_GT(s.points[0].z, 1);
            EXPECT_EQ(s.points[0].x, -2);
            shown = true;
        }
    EXPECT_TRUE(shown);
}

// The click lands on the centre of cell 0, where the held key makes it act on the cell instead of
// on a line. The trace takes four steps for each active cell, so the seven cells left of the eight
// give 7 x 4 = 28.
TEST_F(CelticDesigner, HoldingASwitchesACellOffAndTheTraceRunsAroundIt) {
    ASSERT_TRUE(grid(4, 2));
    celtic_designer_key('a');
    simulate_celtic_click(-3, 1);
    EXPECT_EQ(celtic::design.cells[0].active, 0);
    EXPECT_EQ(breaklines(), "");
    celtic_designer_key_up('a');
    EXPECT_EQ(celtic::cell_toggle_mode, 0);
    // without the key the same click does nothing
    simulate_celtic_click(-3, 1);
    EXPECT_EQ(celtic::design.cells[0].active, 0);
    int steps = 0, paths = 0;
    ASSERT_TRUE(complete_knot_diagram(&steps, &paths));
    EXPECT_EQ(steps, 28);
}

// The first two hover points both lie in cell 0, which spans x -2..0, so the second prints
// nothing. Moving to (1, 0) enters cell 1 and prints again.
TEST_F(CelticDesigner, CellInfoPrintsEachCellOnce) {
    ASSERT_TRUE(grid(2, 1));
    PrintedText printed;
    celtic_designer_key('i');
    celtic_hover_at({-1, 0, 0});
    celtic_hover_at({-1.1, 0.1, 0});
    celtic_hover_at({1, 0, 0});
    celtic_designer_key_up('i');
    EXPECT_EQ(printed.text(),
              "index: 0 mark:0 0 0 0  pbreak 0 0 0 0\n"
              "index: 1 mark:0 0 0 0  pbreak 0 0 0 0\n");
    EXPECT_EQ(celtic::cell_toggle_mode, 0);
}

// `R' is pressed twice so that auto complete ends as it began, with both messages seen on the way.
TEST_F(CelticDesigner, Keys) {
    ASSERT_TRUE(grid(2, 1));
    {
        PrintedText printed;
        celtic_designer_key('R');
        celtic_designer_key('R');
        EXPECT_EQ(printed.text(), "Auto complete turned off.\nAuto complete turned on.\n");
    }
    EXPECT_EQ(celtic::auto_complete_knot_diagram, 1);
    // the path keys show the centreline or the interlace, and say when the bits changed
    const struct {
        // The values are bit sets. `r' keeps bit 32 and drops 16 and 64, so 127 becomes 127 - 16 -
        // 64 = 47, while 43 = 32 + 8 + 2 + 1 already fits and reports no change. `n' swaps 32 for
        // 16, so 43 becomes 27. The lower bits, which belong to other layers, must survive both
        // keys.
        unsigned char key;
        int before, after;
        bool changed;
    } shows[] = {{'r', 43, 43, false}, {'r', 127, 47, true}, {'d', 5, 5, false}, {'n', 43, 27, true}};
    for (const auto& s : shows) {
        celtic::show_grids = s.before;
        PrintedText printed;
        EXPECT_EQ(celtic_designer_key(s.key), s.changed) << s.key;
        EXPECT_EQ(celtic::show_grids, s.after) << s.key;
    }
    // `x' mirrors the design, `I' labels the cells
    celtic_designer_key('x');
    // Corner 0 of cell 0 starts at x = -2, the left end of the 2 x 1 grid, so its mirror image
    // lies at x = 2.
    EXPECT_EQ(celtic::design.cells[0].corners[0].x, 2);
    celtic_designer_key('I');
    EXPECT_EQ(build_celtic_frame().labels.size(), 10u);
    celtic_designer_key('I');
}

// Two cells give one path of 2 x 4 = 8 points, and each point prints one line. The rfind call with
// position 0 tests only whether the text starts with the given prefix.
TEST_F(CelticDesigner, PrintingThePath) {
    ASSERT_TRUE(grid(2, 1));
    ASSERT_TRUE(complete_knot_diagram());
    PrintedText printed;
    celtic_designer_key('p');
    const std::string text = printed.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    EXPECT_EQ(text.rfind("0: (", 0), 0u) << text;
    EXPECT_NE(text.find(", turning angle = "), std::string::npos);
    // the single crossing is passed twice: two points name each other's serial
    size_t crossing_lines = 0;
    for (size_t at = text.find("crosses edge "); at != std::string::npos;
         at = text.find("crosses edge ", at + 1))
        crossing_lines++;
    EXPECT_EQ(crossing_lines, 2u) << text;
}

// The trace has to come first, since the interlace is drawn from the paths. With 32 as the only
// bit set, no other layer adds a stroke. Points are stored in pairs, one pair a segment: seven
// whole segments and two pieces of the cut one make nine pairs, or 18 points.
TEST_F(CelticDesigner, TheInterlaceLeavesAGapUnderEachCrossing) {
    ASSERT_TRUE(grid(2, 1));
    ASSERT_TRUE(complete_knot_diagram());
    celtic::show_grids = 32;
    const CelticFrame frame = build_celtic_frame();
    ASSERT_EQ(frame.strokes.size(), 1u);
    // eight segments, the one under the crossing cut into two
    EXPECT_EQ(frame.strokes[0].points.size(), 2u * 9);
    EXPECT_EQ(frame.strokes[0].width, 5);
    for (const Point& p : frame.strokes[0].points) EXPECT_DOUBLE_EQ(p.z, 0.1);
}

TEST_F(CelticDesigner, TheViewFollowsTheWindowShape) {
    // The shorter side of the window spans 20 design units and the origin sits in the middle. At
    // 800 x 400 a unit is 400 / 20 = 20 pixels, so (20, 10) maps to (400 + 400, 200 + 200). At 500
    // x 500 it is 25 pixels, so x = 5 maps to 250 + 125 = 375.
    const struct {
        int w, h;
        Point design, window;
    } cases[] = {
        {800, 400, {0, 0, 0}, {400, 200, 0}},
        {800, 400, {20, 10, 0}, {800, 400, 0}},
        {400, 800, {-10, -20, 0}, {0, 0, 0}},
        {500, 500, {5, 0, 0}, {375, 250, 0}},
    };
    for (const auto& c : cases) {
        set_celtic_view_size(c.w, c.h);
        const Point w = celtic_design_to_window(c.design);
        EXPECT_NEAR(w.x, c.window.x, 1e-9);
        EXPECT_NEAR(w.y, c.window.y, 1e-9);
        const Point d = celtic_window_to_design(w.x, w.y);
        EXPECT_NEAR(d.x, c.design.x, 1e-9);
        EXPECT_NEAR(d.y, c.design.y, 1e-9);
    }
}

TEST_F(CelticDesigner, PanelSlidersAndActions) {
    // sizes below the least are raised before the grid is built
    celtic::primary_grid_ncircum = 2;
    celtic::primary_grid_nrad = 0;
    celtic::primary_grid_innerR = 1.5;
    celtic_circular_slider_changed();
    EXPECT_EQ(celtic::primary_grid_ncircum, 3);
    EXPECT_EQ(celtic::primary_grid_nrad, 1);
    EXPECT_EQ(celtic::design.kind, CelticGridKind::Circ);
    EXPECT_EQ(celtic::design.cells.size(), 3u);
    EXPECT_DOUBLE_EQ(celtic::design.inner_radius, 1.5);
    // auto create off: the values are corrected, the design stays
    celtic::gui_celtic_grid_autocreate = 0;
    celtic::primary_grid_ncols = 0;
    celtic::primary_grid_nrows = 2;
    celtic_regular_slider_changed();
    EXPECT_EQ(celtic::primary_grid_ncols, 1);
    EXPECT_EQ(celtic::design.kind, CelticGridKind::Circ);
    celtic::primary_grid_ncols = 2;
    // Action 0 builds the regular grid even though auto create is still off, with 2 x 2 = 4 cells
    // from the sizes set above.
    celtic_grid_action(0);
    EXPECT_EQ(celtic::design.kind, CelticGridKind::Rect);
    EXPECT_EQ(celtic::design.cells.size(), 4u);
    // the breakline buttons clear their kind; 5 shows the interlace and traces
    simulate_celtic_click(0, 1);
    simulate_celtic_click(-1, 0.5);
    ASSERT_EQ(breaklines(), "0s0 0p1 1p3 2s2 ");
    celtic_panel_action(1);
    EXPECT_EQ(breaklines(), "0s0 2s2 ");
    celtic_panel_action(2);
    EXPECT_EQ(breaklines(), "");
    // The old paths are dropped first, so that paths found after action 5 can only come from its
    // own trace.
    delete_knot_paths();
    celtic_panel_action(5);
    EXPECT_EQ(celtic::show_grids, 32);
    EXPECT_FALSE(celtic::paths.empty());
}

// Counts links from both sides, so one shared edge adds two. A neighbour of -1 means that the edge
// has none.
int link_ends() {
    int n = 0;
    for (const CelticCell& c : celtic::design.cells)
        for (int nb : c.neighbours) n += nb >= 0;
    return n;
}

// A kite of size n holds n x n cells, with 2n(n - 1) links inside and n to each neighbouring kite.
// For 6 sectors of size 2 that is 6 x 4 = 24 inside and 6 x 2 = 12 between kites, 36 links or 72
// ends.
TEST_F(CelticDesigner, StarsOfKites) {
    const struct {
        int sectors, size;
        size_t cells;
        int links;
    } cases[] = {
        {4, 1, 4, 8},    // four kites, each linked to its two neighbours
        {6, 2, 24, 72},  // 2 x 2 cells a kite: four links inside, two to each neighbour
        {3, 3, 27, 90},  // 12 inside a kite, three to each neighbour
    };
    for (const auto& c : cases) {
        {
            PrintedText printed;
            ASSERT_TRUE(build_celtic_star(c.sectors, c.size, 2, 0.3));
            EXPECT_EQ(printed.text(),
                      "number of cells is " + std::to_string(c.cells) + "\nusing new method\n");
        }
        EXPECT_EQ(celtic::design.cells.size(), c.cells);
        EXPECT_EQ(link_ends(), c.links);
        EXPECT_EQ(celtic::design.grid_type, "Mesh");
        // the kites reach out to size x scale
        double far = 0;
        for (const CelticCell& cell : celtic::design.cells)
            for (const Point& p : cell.corners) far = std::max(far, std::hypot(p.x, p.y));
        // The angle of 0.3 only turns the star, so the farthest corner is measured by its distance
        // from the origin and not along an axis.
        EXPECT_NEAR(far, 2.0 * c.size, 1e-5);
    }
}

// A star needs three sectors, a positive size and scale, and finite numbers. 100 sectors of size
// 101 would make 100 x 101 x 101 = 1,020,100 cells. 3 of size 50000 would make 7,500,000,000, more
// than a 32-bit int can hold, so the count must not wrap into an accepted value.
TEST_F(CelticDesigner, RefusedStarsKeepTheDesign) {
    ASSERT_TRUE(grid(2, 1));
    const struct {
        int sectors, size;
        double scale, angle;
    } cases[] = {{2, 1, 2, 0},     {4, 0, 2, 0},     {4, 1, 0, 0},   {-3, 1, 2, 0},      {100, 101, 1, 0},
                 {3, 50000, 1, 0}, {4, 1, 1e300, 0}, {4, 1, NAN, 0}, {4, 1, 2, INFINITY}};
    for (const auto& c : cases) {
        PrintedText printed;
        EXPECT_FALSE(build_celtic_star(c.sectors, c.size, c.scale, c.angle));
        EXPECT_NE(printed.text().find("bad value for parameter"), std::string::npos) << printed.text();
        EXPECT_EQ(celtic::design.cells.size(), 2u);
    }
}

}  // namespace
