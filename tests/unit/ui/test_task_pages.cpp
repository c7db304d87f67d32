// The COMP, CONS and LORENZ pages driven through their callbacks, and the panel drawn
// inside the view window driven through its press and motion handlers.
#include <gtest/gtest.h>

#include <string>

#include "../printed_text.h"
#include "construct/lorenz.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "panel_test_support.h"
#include "physics/crossings.h"
#include "ui/panel.h"
#include "ui/panel_in_view_window.h"
#include "ui/platform.h"
#include "ui/task_pages.h"
#include "ui/txt_objects.h"
#include "ui/windows.h"

namespace {

// Runs the callbacks of the COMP, CONS and LORENZ pages and the mouse handlers of the in-view
// panel as plain function calls, with no display, and checks the results in global state. Each
// test starts from an empty bead store, graphics off, an open panel window and default
// construction settings, because the callbacks read and write globals that would otherwise carry
// over. Tests of a page first build it, then look through the panel's object list or change the
// shared settings and call the handler. A derived fixture adds a fixed view window size, offset
// and scale, so that pointer positions can be worked out by hand.
struct TaskPages : ::testing::Test {
    panel_test::PanelWindow panel_window;
    int saved_graphics = 0;
    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        store_test::register_commands_once();
        store_test::fresh_store(20000, 100);
        // The flag is read before it is cleared; TearDown writes this value back.
        saved_graphics = core::graphics_on;
        core::graphics_on = 0;
        panel_window.open(false);
        ui::cons_panel = ui::ConsPanelSettings{};
        forget_task_pages();
    }
    void TearDown() override {
        panel_window.restore();
        core::graphics_on = saved_graphics;
        reset_crossing_projection();
    }
    // Returns the first button in list order whose label matches exactly, or nullptr. The page
    // argument is a bit mask, so an object that belongs to several pages is found through any one
    // of their bits.
    static PanelObject* find_button(unsigned page, const std::string& label) {
        for (PanelObject* o = first_panel_object(); o; o = o->next)
            if (o->button && (o->page_mask & page) && o->button->label == label) return o;
        return nullptr;
    }
};

TEST_F(TaskPages, TheHintIsPrintedFiveTimesThenTheCommandRunsAlone) {
    std::string all;
    {
        PrintedText out;
        // Six calls against five expected hints: the sixth shows the limit, while the counter
        // still goes up to 6.
        for (int i = 0; i < 6; i++) computation_button(0);
        all = out.text();
    }
    const std::string hint =
        "Clicking that button is equivalent to entering `writhe' into the Command Window";
    int count = 0;
    // The search resumes one character after each match, so it moves forward and stops at npos.
    for (size_t at = all.find(hint); at != std::string::npos; at = all.find(hint, at + 1)) count++;
    EXPECT_EQ(count, 5);
    EXPECT_EQ(ui::computation_hints_printed, 6);
    PrintedText out;
    computation_button(99);  // no button has that code
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(ui::computation_hints_printed, 6);
}

TEST_F(TaskPages, TheProjectionRadioSetsTheCrossingAxis) {
    build_computations_panel();
    EXPECT_NE(find_button(1u << 22, "HOMFLY poly"), nullptr);
    // The index is the bit position of the radio value: 1, 2, 4, 8 give 0, 1, 2, 3. The kind keeps
    // the value itself.
    const struct {
        int value, index;
        const char* words;
    } rows[] = {{1, 0, "an orthogonal projection in the x direction (to the yz plane)"},
                {2, 1, "an orthogonal projection in the y direction (to the zx plane)"},
                {8, 3, "a perspective projection in the view direction (to the camera view plane)"},
                {4, 2, "an orthogonal projection in the z direction (to the xy plane)"}};
    for (const auto& r : rows) {
        PrintedText out;
        // The callback takes a pointer to a modifiable int, and the row is const, so it gets a
        // copy.
        int value = r.value;
        projection_choice_changed(0, &value);
        EXPECT_EQ(physics::crossing_projection_index, r.index);
        EXPECT_EQ(physics::crossing_projection_kind, r.value);
        EXPECT_NE(out.text().find(std::string(" *** crossing (xing) projection set to ") + r.words),
                  std::string::npos)
            << out.text();
    }
}

TEST_F(TaskPages, AutoSetChoosesTheTorusBeadCount) {
    build_constructions_panel();
    const struct { int n, m, beads; } rows[] = {{2, 3, 30}, {12, 18, 222}, {3, 7, 41}, {-2, 5, 32}};
    for (const auto& r : rows) {
        ui::cons_panel.torus_n = r.n, ui::cons_panel.torus_m = r.m;
        torus_numbers_changed();
        EXPECT_EQ(ui::cons_panel.torus_beads, r.beads) << r.n << " " << r.m;
    }
    // auto create off: nothing was built
    EXPECT_EQ(model::component_count, 0);
    // With auto set off the typed count is kept apart from a lower bound: 3 is raised to 5, not
    // replaced by the 32 that auto set chose for the same torus numbers, -2 and 5.
    ui::cons_panel.torus_auto_set = 0;
    ui::cons_panel.torus_beads = 3;
    torus_numbers_changed();
    EXPECT_EQ(ui::cons_panel.torus_beads, 5);
}

TEST_F(TaskPages, TheCreateButtonsBuildTheirLinks) {
    build_constructions_panel();
    // the blocks in the order torus, Lissajous, chains
    ASSERT_NE(find_button(1u << 19, "create"), nullptr);
    ui::cons_panel.torus_n = 2, ui::cons_panel.torus_m = 5, ui::cons_panel.torus_beads = 100;
    {
        PrintedText out;
        create_torus();
    }
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 100);
    {
        PrintedText out;
        // No ring count has been set in this test, so the default of 12 rings applies, at 9 beads
        // each. The total is 12 and not 13 components because creating a link replaces the torus.
        create_chain();
    }
    EXPECT_EQ(model::component_count, 12);
    EXPECT_EQ(model::bead_count, 12 * 9);
    ui::cons_panel.lissajous_beads = 120;
    {
        PrintedText out;
        create_lissajous();
    }
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 120);
    // auto create rebuilds on every slider change
    ui::cons_panel.chain_auto_create = 1;
    // Only the setting changes here; the rebuild to 8 components comes from chain_changed, without
    // a press of the create button.
    ui::cons_panel.chain_rings = 8;
    {
        PrintedText out;
        chain_changed();
    }
    EXPECT_EQ(model::component_count, 8);
    // The builders must leave printing enabled once they are done.
    EXPECT_EQ(prm::silent, 0);
}

TEST_F(TaskPages, TheConstructionPageHoldsTheBraidsSection) {
    build_constructions_panel();
    EXPECT_NE(find_button(1u << 19, "cheapo"), nullptr);
    EXPECT_NE(find_button(1u << 19, "K"), nullptr);
}

TEST_F(TaskPages, WithoutTheDecorativeKnotsTheCataloguePageStaysEmpty) {
    auto count = [] {
        int n = 0;
        for (PanelObject* o = first_panel_object(); o; o = o->next) n++;
        return n;
    };
    // Other objects may already be in the list, so the test compares counts instead of expecting
    // zero. The tried flag is set even though nothing was added.
    const int before = count();
    build_catalogue_panel();
    EXPECT_EQ(count(), before);
    EXPECT_EQ(ui::catalogue_panel_tried, 1);
}

TEST_F(TaskPages, TheLorenzSlidersBindTheOrbitSettings) {
    build_lorenz_panel();
    // Comparing addresses, not values, shows that the sliders write straight into the orbit
    // settings.
    int bound = 0;
    for (PanelObject* o = first_panel_object(); o; o = o->next)
        if (o->slider && (o->page_mask & (1u << 15)) &&
            (o->slider->value == &construct::lorenz.sigma ||
             o->slider->value == &construct::lorenz.current.z))
            bound++;
    EXPECT_EQ(bound, 2);
}

// ---------------------------------------------------------------------------
// The panel inside the view window

struct PanelInView : TaskPages {
    WindowRecord saved_view;
    void SetUp() override {
        TaskPages::SetUp();
        // The skip in the base SetUp returns only from that function, so it has to be tested again
        // here before the view window is touched.
        if (IsSkipped()) return;
        saved_view = ui::window_table[kViewWindow];
        ui::window_table[kViewWindow].width = 1000;
        ui::window_table[kViewWindow].height = 800;
        // The offset is the panel's lower left corner in window pixels, counted from the bottom
        // left, and the scale is pixels per panel unit.
        ui::panel_view_offset[0] = 10, ui::panel_view_offset[1] = 20;
        ui::panel_view_scale = 2;
        ui::panel_view_action = kPanelViewNoAction;
    }
    void TearDown() override {
        // After a skip saved_view was never filled, and copying it back would overwrite the real
        // table entry.
        if (!IsSkipped()) ui::window_table[kViewWindow] = saved_view;
        ui::panel_view_offset[0] = ui::panel_view_offset[1] = 0;
        ui::panel_view_scale = 2;
        TaskPages::TearDown();
    }
};

TEST_F(PanelInView, ARightDragOf300PixelsDoublesTheScaleAboutThePressedPoint) {
    // panel point (50, 100) is at x 10 + 100, y from the top 800 - (20 + 200)
    ASSERT_TRUE(press_panel_in_view_window(2, 0, 110, 580));
    EXPECT_EQ(ui::panel_view_action, kPanelViewZoom);
    // 300 pixels to the right take the scale from 2 to 4. To hold panel point (50, 100) at (110,
    // 220), the offset becomes 110 - 200 = -90 and 220 - 400 = -180.
    drag_panel_in_view_window(410, 580);
    EXPECT_DOUBLE_EQ(ui::panel_view_scale, 4);
    // the pressed panel point stays where it was pressed
    EXPECT_DOUBLE_EQ(ui::panel_view_offset[0] + 50 * 4, 110 - 0.0);
    EXPECT_DOUBLE_EQ(ui::panel_view_offset[1] + 100 * 4, 220);
    EXPECT_TRUE(press_panel_in_view_window(2, 1, 410, 580));
    EXPECT_EQ(ui::panel_view_action, kPanelViewNoAction);
}

// The view window's presses reach the panel with their own button through txt_click.
TEST_F(PanelInView, TheTextOverlayPassesTheButtonOn) {
    set_panel_in_view_window(true);
    EXPECT_TRUE(txt_click(2, 0, 110, 580));
    EXPECT_EQ(ui::panel_view_action, kPanelViewZoom);
    EXPECT_TRUE(txt_click(2, 1, 110, 580));
    // A second button with a different action proves that the number is passed through: 2 zooms, 1
    // moves. The release before it ends the zoom.
    EXPECT_TRUE(txt_click(1, 0, 110, 580));
    EXPECT_EQ(ui::panel_view_action, kPanelViewMove);
    EXPECT_TRUE(txt_click(1, 1, 110, 580));
    // The switch is global, so it is turned off again for the tests that follow.
    set_panel_in_view_window(false);
}

TEST_F(PanelInView, PressesOutsideThePanelGoOnAndEmptySpotsMoveIt) {
    // left of the panel and above its top
    EXPECT_FALSE(press_panel_in_view_window(0, 0, 5, 580));
    EXPECT_FALSE(press_panel_in_view_window(0, 0, 110, 1));
    // a left press where no object stands moves the panel
    ASSERT_TRUE(press_panel_in_view_window(0, 0, 110, 580));
    EXPECT_EQ(ui::panel_view_action, kPanelViewMove);
    // The pointer goes 20 right and 10 up, since y counts from the top. The offset follows one to
    // one, unaffected by the scale: 10 + 20 and 20 + 10 both give 30.
    drag_panel_in_view_window(130, 570);
    EXPECT_DOUBLE_EQ(ui::panel_view_offset[0], 30);
    EXPECT_DOUBLE_EQ(ui::panel_view_offset[1], 30);
    // the release ends the move even when the pointer left the panel
    EXPECT_TRUE(press_panel_in_view_window(0, 1, 2, 2));
    EXPECT_EQ(ui::panel_view_action, kPanelViewNoAction);
    // the middle button always moves
    ASSERT_TRUE(press_panel_in_view_window(1, 0, 130, 570));
    EXPECT_EQ(ui::panel_view_action, kPanelViewMove);
    // TearDown does not clear the action, so this release ends the move.
    press_panel_in_view_window(1, 1, 130, 570);
}

}  // namespace
