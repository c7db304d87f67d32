// The mode table and the idle command, read back from the fake window system.
#include <gtest/gtest.h>

#include <string>

#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "fake_windows.h"
#include "io/zoo_grid.h"
#include "printed_text.h"
#include "render/frame.h"
#include "render/materials.h"
#include "ui/idle.h"
#include "ui/interaction_modes.h"
#include "ui/panel.h"

using fake_windows::FakeWindows;
using fake_windows::kViewId;

namespace {

// Tests read the installed callbacks back from the fake view window. TearDown undoes what they
// register.
struct InteractionModes : FakeWindows {
    void TearDown() override {
        // The idle line and the registered rows go first, so that the final change to mode 0
        // installs the plain navigation callbacks while the fake windows still exist.
        set_idle_command(nullptr);
        ui::idle_redraw = 1;
        for (int mode : {4, 12, 17, 18, 20}) set_interaction_mode_callbacks(mode, {});
        set_interaction_mode(0);
        FakeWindows::TearDown();
    }
    FakeWindow& view() { return fake.windows[kViewId]; }
};

// These do nothing; they exist so that their addresses can be recognised among the installed
// callbacks.
void designer_mouse(int, int, int, int) {}
void designer_motion(int, int) {}
void designer_passive(int, int) {}
void designer_display() {}
// Tells a reshape callback that was merely installed from one that was also called.
int tree_reshapes = 0;
void tree_reshape(int, int) { tree_reshapes++; }

TEST_F(InteractionModes, EachModeInstallsItsRow) {
    set_interaction_mode(0);
    EXPECT_EQ(view().mouse, view_mouse);
    EXPECT_EQ(view().motion, view_motion);
    EXPECT_EQ(fake.idle, nullptr);

    set_interaction_mode(kZooLoadingMode);
    EXPECT_EQ(fake.idle, fill_next_zoo_cell);
    // While the zoo grid loads, the idle callback fills the cells and the mouse motion is taken
    // away; mode 0 restores both.
    EXPECT_EQ(view().motion, nullptr);
    set_interaction_mode(0);
    EXPECT_EQ(fake.idle, nullptr);
    EXPECT_EQ(view().mouse, view_mouse);

    // the designer's callbacks, its passive motion until the next normal navigation
    InteractionModeCallbacks designer;
    designer.display = designer_display;
    designer.mouse = designer_mouse;
    designer.motion = designer_motion;
    designer.passive_motion = designer_passive;
    // Registering a row installs nothing by itself; the mode change that follows does.
    set_interaction_mode_callbacks(17, designer);
    set_interaction_mode(17);
    EXPECT_EQ(view().display, designer_display);
    EXPECT_EQ(view().mouse, designer_mouse);
    EXPECT_EQ(view().passive_motion, designer_passive);
    // Mode 3 replaces the display and reshape callbacks only, so the designer's mouse and passive
    // motion survive until mode 0.
    set_interaction_mode(3);  // editing keeps what is there, bar display and reshape
    EXPECT_EQ(view().display, display_view_window);
    EXPECT_EQ(view().mouse, designer_mouse);
    EXPECT_EQ(view().passive_motion, designer_passive);
    set_interaction_mode(0);
    EXPECT_EQ(view().passive_motion, nullptr);
    EXPECT_EQ(view().mouse, view_mouse);

    // the tangle calculator takes the mouse away; a number without a row installs nothing
    set_interaction_mode(4);
    EXPECT_EQ(view().mouse, nullptr);
    EXPECT_EQ(fake.idle, nullptr);
    set_interaction_mode(19);
    // The number is recorded although it has no row, and the mouse stays null as mode 4 left it.
    EXPECT_EQ(ui::interaction_mode, 19);
    EXPECT_EQ(view().mouse, nullptr);
    EXPECT_EQ(view().reshape, reshape_view_window);
}

TEST_F(InteractionModes, TheSolverViewsPointTheNavigationAtTheirOwnView) {
    // The mode table keeps pointers to these until TearDown empties the row, which is after this
    // function has returned; static keeps them alive that long.
    static double scale = 1, shift_x = 0, shift_y = 0;
    InteractionModeCallbacks views;
    views.mouse = view_mouse;
    views.motion = view_motion;
    views.scale = &scale;
    views.shift_x = &shift_x;
    views.shift_y = &shift_y;
    set_interaction_mode_callbacks(18, views);
    // An arbitrary other value, so that the 1 expected after the mode change must come from the
    // change itself.
    render::knot_drawing_mode = 7;
    set_interaction_mode(18);
    EXPECT_EQ(render::knot_drawing_mode, 1u);
    prm::vscale = 0.35;
    // Button 2 is the right one, and state 0 is down, 1 up. The drag of 300 pixels to the right
    // doubles the scale the navigation points at: 1 becomes 2 here, and vscale goes from 0.35 to
    // 0.7 below.
    view_mouse(2, 0, 100, 100);
    view_motion(400, 100);
    view_mouse(2, 1, 400, 100);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_EQ(prm::vscale, 0.35);
    // back in normal navigation the mouse moves vscale again
    set_interaction_mode(0);
    view_mouse(2, 0, 100, 100);
    view_motion(400, 100);
    view_mouse(2, 1, 400, 100);
    EXPECT_DOUBLE_EQ(prm::vscale, 0.7);

    // the reaction tree reshapes at once and its reshape is undone by the next change
    InteractionModeCallbacks tree;
    tree.reshape = tree_reshape;
    set_interaction_mode_callbacks(20, tree);
    tree_reshapes = 0;
    // Entering the mode calls its reshape once. Leaving for mode 3 puts the view's own reshape
    // back without calling this one again, so the count stays at 1.
    set_interaction_mode(20);
    EXPECT_EQ(tree_reshapes, 1);
    EXPECT_EQ(view().reshape, tree_reshape);
    set_interaction_mode(3);
    EXPECT_EQ(view().reshape, reshape_view_window);
    EXPECT_EQ(tree_reshapes, 1);
}

TEST_F(InteractionModes, TheIdleWords) {
    PrintedText out;
    execute_command_string("idle \"par0 += 1\"");
    EXPECT_STREQ(idle_command_text(), "par0 += 1");
    EXPECT_EQ(fake.idle, run_idle_command);
    // the line runs on an idle call and a dirty picture is redrawn
    execute_command_string("idle \"par0 = 2\"");
    prm::par0 = 0;
    prm::dirty = 0;
    // dirty is cleared beforehand, so a further redisplay has to come from the idle call itself.
    const int before = view().redisplays;
    fake.idle();
    EXPECT_EQ(prm::par0, 2);
    EXPECT_GT(view().redisplays, before);

    // Only the redraw is switched off: the idle line stays set, and even a dirty picture then asks
    // for no redisplay.
    execute_command_string("idle -noredraw");
    EXPECT_TRUE(idle_command_set());
    EXPECT_EQ(ui::idle_redraw, 0);
    const int quiet = view().redisplays;
    prm::dirty = 1;
    fake.idle();
    EXPECT_EQ(view().redisplays, quiet);

    for (const char* clear : {"idle n", "idle NULL", "idle nu", "idle"}) {
        execute_command_string("idle \"par0 += 1\"");
        // Set to 0 so that the loop can see each form of clearing turn the redraw back on.
        ui::idle_redraw = 0;
        execute_command_string(clear);
        EXPECT_FALSE(idle_command_set()) << clear;
        EXPECT_EQ(ui::idle_redraw, 1) << clear;
        EXPECT_EQ(fake.idle, nullptr) << clear;
    }
    // idle always ends in normal navigation
    set_interaction_mode(kZooPickingMode);
    execute_command_string("idle \"par0 += 1\"");
    EXPECT_EQ(ui::interaction_mode, 0);
    EXPECT_EQ(view().mouse, view_mouse);
}

TEST_F(InteractionModes, TheControlPanelRedrawWhileIdle) {
    // The rows run in order on the same setting. The bare -cpi follows an off and leaves it off,
    // and any nonzero number is stored as 1.
    const struct {
        const char* line;
        const char* printed;
        int value;
    } cases[] = {
        {"idle -cpi off", "draw control panel idle set to off\n", 0},
        {"idle -cpi", "draw control panel idle set to off\n", 0},
        {"idle -cpi on", "draw control panel idle set to on\n", 1},
        {"idle -cpi 0", "draw control panel idle set to off\n", 0},
        {"idle -cpi 3", "draw control panel idle set to on\n", 1},
    };
    for (const auto& c : cases) {
        PrintedText out;
        execute_command_string(c.line);
        EXPECT_EQ(out.text(), c.printed) << c.line;
        EXPECT_EQ(ui::idle_draws_control_panel, c.value) << c.line;
    }
    // The -cpi option is not taken for a line to run.
    EXPECT_FALSE(idle_command_set());
}

TEST_F(InteractionModes, ThePassiveMotionHandlerSeesYFromTheBottom) {
    // Static, because the handler below is a lambda without captures.
    static int seen_x = 0, seen_y = 0;
    set_passive_motion_handler([](int x, int y) { seen_x = x, seen_y = y; });
    ASSERT_NE(view().passive_motion, nullptr);
    view().passive_motion(10, 100);
    EXPECT_EQ(seen_x, 10);
    // Window y runs from the top, so the handler gets 600 - 100.
    EXPECT_EQ(seen_y, 500);  // the view window is 600 high
    set_passive_motion_handler(nullptr);
    EXPECT_EQ(view().passive_motion, nullptr);
    install_idle_callback(run_idle_command);
    EXPECT_EQ(fake.idle, run_idle_command);
    install_idle_callback(nullptr);
    EXPECT_EQ(fake.idle, nullptr);
}

TEST_F(InteractionModes, NothingWithoutGraphics) {
    core::graphics_on = 0;
    execute_command_string("idle \"par0 += 1\"");
    EXPECT_FALSE(idle_command_set());
    // Switched back on before TearDown, which needs graphics to restore the callbacks.
    core::graphics_on = 1;
}

}  // namespace
