// The zoo grid in a real view window: opening, filling cell by cell from the idle
// function, and picking a cell with the mouse function, driven directly as GLUT would
// drive them. These tests need a display; they run only when PLEXORUM_GUI_UNIT is set
// (tests/gui/zoo_grid.sh runs them under Xvfb) and are skipped otherwise.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "construct/torus.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/catalogue.h"
#include "io/zoo_grid.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/specials.h"
#include "render/window_test_support.h"
#include "ui/interaction_modes.h"
#include "ui/windows.h"

namespace {

using window_test::gui_wanted;

std::vector<Point> scene_beads() {
    return std::vector<Point>(model::bead_positions, model::bead_positions + model::bead_count);
}

// Fills cells as the idle loop would until the grid leaves the loading mode.
int fill_until_picking() {
    int calls = 0;
    while (ui::interaction_mode == kZooLoadingMode && calls < 1000) {
        fill_next_zoo_cell();
        calls++;
    }
    return calls;
}

// Window pixels, from the top-left corner, of a model point.
void window_pixel_of(const Point& model, int* x, int* y) {
    Point w;
    project_to_window(w, model);
    *x = (int)w.x;
    *y = ui::window_table[kViewWindow].height - 1 - (int)w.y;
}

// Pixels of the back buffer inside the cell's inner rectangle that differ from the
// window's corner (a margin, never drawn into).
int drawn_pixels_in_cell(int cell) {
    const int w = io::zoo_grid.width, h = io::zoo_grid.height;
    std::vector<unsigned char> rgb(3 * w * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const int column = cell % io::zoo_grid.columns, row = cell / io::zoo_grid.columns;
    const int x0 = column * io::zoo_grid.cell_width + io::zoo_grid.margin;
    const int y0 = (io::zoo_grid.rows - 1 - row) * io::zoo_grid.cell_height + io::zoo_grid.margin;
    int drawn = 0;
    for (int y = y0; y < y0 + io::zoo_grid.inner_height; y++)
        for (int x = x0; x < x0 + io::zoo_grid.inner_width; x++)
            for (int k = 0; k < 3; k++)
                if (rgb[3 * (y * w + x) + k] != rgb[k]) {
                    drawn++;
                    break;
                }
    return drawn;
}

struct ZooGridWindow : ::testing::Test {
    void SetUp() override {
        if (!gui_wanted()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        store_test::register_commands_once();
        store_test::fresh_store(20000, 20);
        prm::verbose = 0;
        window_test::open_view_window_once();
        set_interaction_mode(0);
        prm::cyl_rad = 0.5;
        prm::vscale = 0.7;
        render::show_mask = 0;
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        set_interaction_mode(0);
        prm::silent = 0;
    }
};

TEST_F(ZooGridWindow, RandomTorusGridFillsDistinctCellsAndAPickRestoresTheView) {
    PrintedText printed;
    show_torus_knot_zoo(0, 5, 5, 0);
    ASSERT_EQ(ui::interaction_mode, kZooLoadingMode);
    EXPECT_DOUBLE_EQ(prm::cyl_rad, prm::cfat);
    EXPECT_DOUBLE_EQ(prm::vscale, 0.35);
    EXPECT_TRUE(render::show_mask & 0x8000000);  // the labels are shown while loading

    const std::regex label("K \\(-?\\d+, -?\\d+\\)");
    std::set<int> seen;
    for (int cell = 0; cell < 25; cell++) {
        fill_next_zoo_cell();
        EXPECT_TRUE(std::regex_match(io::zoo_grid.label, label)) << io::zoo_grid.label;
        seen.insert(io::zoo_grid.numbers[cell]);
        EXPECT_GE(io::zoo_grid.numbers[cell], 1);
        EXPECT_LE(io::zoo_grid.numbers[cell], 160);
    }
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(ui::interaction_mode, kZooLoadingMode);
    // every cell holds a drawing of its own, inside its margins
    for (int cell = 0; cell < 25; cell++) EXPECT_GT(drawn_pixels_in_cell(cell), 50) << "cell " << cell;
    fill_next_zoo_cell();  // every cell done: the loading ends
    EXPECT_EQ(ui::interaction_mode, kZooPickingMode);
    EXPECT_EQ(render::show_mask, 0);
    EXPECT_NE(printed.text().find(" ----> Click on a knot to load it. <----\n"), std::string::npos);

    // the window's centre lies in the middle cell of the 5 x 5 grid
    int x, y;
    window_pixel_of(Point{0, 0, 0}, &x, &y);
    ASSERT_EQ(zoo_grid_cell_at(x, y), 12);
    pick_zoo_cell(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);  // a press does nothing
    EXPECT_EQ(ui::interaction_mode, kZooPickingMode);
    pick_zoo_cell(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    EXPECT_EQ(ui::interaction_mode, 0);
    EXPECT_DOUBLE_EQ(prm::cyl_rad, 0.5);
    EXPECT_DOUBLE_EQ(prm::vscale, 0.7);
    const std::vector<Point> picked = scene_beads();

    int p, q;
    construct_torus_knot_by_index(io::zoo_grid.numbers[12], p, q);
    const std::vector<Point> expected = scene_beads();
    ASSERT_EQ(picked.size(), expected.size());
    ASSERT_FALSE(picked.empty());
    EXPECT_DOUBLE_EQ(picked[0].x, expected[0].x);
    EXPECT_DOUBLE_EQ(picked.back().z, expected.back().z);
}

// A click in the strip the integer division leaves at the right edge, or on a cell the
// cut-short loading never reached, picks nothing, but the grid still ends.
TEST_F(ZooGridWindow, ClicksOutsideTheBuiltCellsPickNothing) {
    const int width = ui::window_table[kViewWindow].width;
    int columns = 7;
    while (width % columns == 0) columns++;
    show_torus_knot_zoo(1, 2, columns, 3);
    ASSERT_EQ(ui::interaction_mode, kZooLoadingMode);
    fill_until_picking();
    ASSERT_EQ(ui::interaction_mode, kZooPickingMode);
    const std::vector<Point> last_cell = scene_beads();
    EXPECT_EQ(zoo_grid_cell_at(width - 1, 0), -1);
    pick_zoo_cell(GLUT_LEFT_BUTTON, GLUT_UP, width - 1, 0);
    EXPECT_EQ(ui::interaction_mode, 0);
    EXPECT_DOUBLE_EQ(prm::cyl_rad, 0.5);
    EXPECT_DOUBLE_EQ(prm::vscale, 0.7);
    EXPECT_EQ(scene_beads().size(), last_cell.size());

    // loading cut short after three cells by a click
    show_torus_knot_zoo(1, 5, 5, 1);
    for (int i = 0; i < 3; i++) fill_next_zoo_cell();
    finish_zoo_loading(GLUT_LEFT_BUTTON, GLUT_UP);
    ASSERT_EQ(ui::interaction_mode, kZooPickingMode);
    EXPECT_EQ(io::zoo_grid.built, 3);
    const int cell_w = io::zoo_grid.cell_width, cell_h = io::zoo_grid.cell_height;
    EXPECT_EQ(zoo_grid_cell_at(2 * cell_w + cell_w / 2, cell_h / 2), 2);  // the third cell of the top row
    EXPECT_EQ(zoo_grid_cell_at(cell_w / 2, cell_h + cell_h / 2), -1);     // cell 5, never built
    int p, q;
    construct_torus_knot_by_index(40, p, q);
    const std::vector<Point> before = scene_beads();
    pick_zoo_cell(GLUT_LEFT_BUTTON, GLUT_UP, cell_w / 2, cell_h + cell_h / 2);
    EXPECT_EQ(ui::interaction_mode, 0);
    EXPECT_DOUBLE_EQ(prm::cyl_rad, 0.5);
    EXPECT_EQ(scene_beads().size(), before.size());
    EXPECT_DOUBLE_EQ(scene_beads()[0].x, before[0].x);
}

// A key typed into the command window leaves the loading for normal navigation: the
// grid stops, printing comes back and so do `cyl-rad` and `vscale`.
TEST_F(ZooGridWindow, LeavingTheLoadingForNormalNavigationStopsIt) {
    show_torus_knot_zoo(1, 5, 5, 1);
    fill_next_zoo_cell();
    ASSERT_EQ(prm::silent, 1);
    set_interaction_mode(0);
    EXPECT_FALSE(io::zoo_grid.loading);
    EXPECT_EQ(prm::silent, 0);
    EXPECT_DOUBLE_EQ(prm::cyl_rad, 0.5);
    EXPECT_DOUBLE_EQ(prm::vscale, 0.7);
    fill_next_zoo_cell();  // a late idle call does nothing
    EXPECT_EQ(io::zoo_grid.built, 1);
}

std::vector<std::string> catalogue_loads;
int record_catalogue_load(const char* name, LoadMode) {
    catalogue_loads.push_back(name);
    return 1;
}

// Catalogue grids load their entries through the catalogue's loader: a page of 64
// from number 321, a random grid of all 384 entries, and a page running past the end.
TEST_F(ZooGridWindow, CatalogueGridsLoadTheirEntries) {
    const CatalogueLoadWorker saved = io::catalogue_load_worker;
    io::catalogue_load_worker = record_catalogue_load;
    const int saved_choice = io::catalogue_choice;
    io::catalogue_choice = 1;

    catalogue_loads.clear();
    show_catalogue_zoo(321, 8, 0, 2);
    fill_until_picking();
    ASSERT_EQ(catalogue_loads.size(), 64u);
    EXPECT_EQ(io::zoo_grid.numbers[0], 321);
    EXPECT_EQ(io::zoo_grid.numbers[63], 384);
    std::string last;
    catalogue_index_to_name(384, nullptr, nullptr, nullptr, &last);
    EXPECT_EQ(catalogue_loads.back(), last);
    EXPECT_EQ(io::zoo_grid.label, last);
    set_interaction_mode(0);

    catalogue_loads.clear();
    show_catalogue_zoo(0, 16, 24, 3);
    fill_until_picking();
    EXPECT_EQ(catalogue_loads.size(), 384u);
    std::set<int> numbers(io::zoo_grid.numbers.begin(), io::zoo_grid.numbers.begin() + 384);
    EXPECT_EQ(numbers.size(), 384u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 384);
    set_interaction_mode(0);

    // from 350 the page has 35 entries; the loading ends at the first number without one
    catalogue_loads.clear();
    show_catalogue_zoo(350, 8, 0, 2);
    fill_until_picking();
    EXPECT_EQ(catalogue_loads.size(), 35u);
    EXPECT_EQ(io::zoo_grid.built, 35);
    EXPECT_EQ(ui::interaction_mode, kZooPickingMode);
    EXPECT_EQ(prm::silent, 0);

    io::catalogue_choice = saved_choice;
    io::catalogue_load_worker = saved;
}

std::vector<std::string> tangle_calls;
std::vector<std::string> overlay_calls;
bool fake_tangle_entry(int n, bool load, std::string* line) {
    tangle_calls.push_back(std::to_string(n) + (load ? " load" : ""));
    if (n > 6) return false;
    *line = "entry " + std::to_string(n);
    return true;
}
void record_overlay(int kind, const char* text) {
    overlay_calls.push_back(std::to_string(kind) + ":" + (text ? text : "null"));
}

// A tangle-tool grid asks the tool for its entries and labels, ends at the first entry
// the tool does not have, and says which values a click sets; the pick asks the tool
// to load its entry.
TEST_F(ZooGridWindow, TangleToolGridsAskTheTool) {
    const ZooGridServices saved = io::zoo_grid_services;
    io::zoo_grid_services.select_tangle_entry = fake_tangle_entry;
    io::zoo_grid_services.tangle_zoo_kind = [] { return 1; };
    io::zoo_grid_services.set_overlay_strings = record_overlay;
    tangle_calls.clear();
    overlay_calls.clear();
    {
        PrintedText printed;
        show_tangle_tool_zoo(1, 3, 0, 2);
        fill_until_picking();
        EXPECT_NE(printed.text().find("Click on a knot to set Z and V values.\n"), std::string::npos)
            << printed.text();
    }
    EXPECT_EQ(io::zoo_grid.built, 6);
    ASSERT_EQ(tangle_calls.size(), 7u);
    EXPECT_EQ(tangle_calls[0], "1");
    EXPECT_EQ(tangle_calls[6], "7");
    ASSERT_EQ(overlay_calls.size(), 6u);
    EXPECT_EQ(overlay_calls[5], "1:entry 6");

    pick_zoo_cell(GLUT_LEFT_BUTTON, GLUT_UP, io::zoo_grid.cell_width + 1,
                  io::zoo_grid.cell_height + 1);  // cell 4
    EXPECT_EQ(tangle_calls.back(), "5 load");
    EXPECT_EQ(overlay_calls.back(), "0:null");
    EXPECT_EQ(ui::interaction_mode, 0);
    io::zoo_grid_services = saved;
}

TEST_F(ZooGridWindow, BadGridsAreRefusedBeforeAnythingChanges) {
    struct Case {
        int kind, first, count, third, layout;
        const char* message;
    } cases[] = {
        {kZooGridTorus, 1, 1, 5, 3, "Number of rows and number of columns in zoo should be greater than 1."},
        {kZooGridCatalogue, 1, 20, 20, 2, "Zoo too large."},
        {kZooGridTorus, 0, 13, 13, 2, "Zoo too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PrintedText printed;
        if (c.kind == kZooGridTorus)
            show_torus_knot_zoo(c.first, c.count, c.third, c.layout);
        else
            show_catalogue_zoo(c.first, c.count, c.third, c.layout);
        EXPECT_NE(printed.text().find(c.message), std::string::npos) << printed.text();
        EXPECT_EQ(ui::interaction_mode, 0);
        EXPECT_DOUBLE_EQ(prm::cyl_rad, 0.5);
        EXPECT_DOUBLE_EQ(prm::vscale, 0.7);
    }
    // a sequential torus grid of more than 160 cells is fine
    show_torus_knot_zoo(1, 13, 13, 2);
    EXPECT_EQ(ui::interaction_mode, kZooLoadingMode);
    finish_zoo_loading(GLUT_LEFT_BUTTON, GLUT_UP);
}

}  // namespace
