// The mouse editing tools through the edit callbacks, with the view matrices set by
// hand: the delete and split tools act only on a release over the pressed element, tool
// keys choose the tool, Delete removes the selected components with an undo point.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/interpreter.h"
#include "fake_windows.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/edit.h"
#include "ui/edit_drag.h"
#include "ui/select.h"

using fake_windows::FakeWindows;
using namespace ui;

namespace {

// With an identity modelview this maps x in [-4, 4] and y in [-3, 3] onto the 800 x 600 viewport,
// so one unit is 100 pixels both ways.
constexpr double kOrtho[16] = {0.25, 0, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// World to window pixels for kOrtho. Window y counts down from the top, hence the minus in wy: the
// point (0.5, 1) is pixel (450, 200).
int wx(double x) { return (int)std::lround(400 + 100 * x); }
int wy(double y) { return (int)std::lround(300 - 100 * y); }

// The newest undo point back (what `undo` restores first).
void undo_newest() {
    restore_snapshot(("undo" + std::to_string(model::undo_counter - 1)).c_str(), false, true, false);
}

struct EditMouse : FakeWindows {
    void SetUp() override {
        FakeWindows::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        // k % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal, which makes the modelview the
        // identity.
        for (int k = 0; k < 16; k++)
            render::saved_modelview[k] = k % 5 == 0 ? 1 : 0, render::saved_projection[k] = kOrtho[k];
        const int viewport[4] = {0, 0, 800, 600};
        for (int k = 0; k < 4; k++) render::saved_viewport[k] = viewport[k];
        // Marks the hand-set matrices as current. click() clears the flag again before each event,
        // in case the event before it raised it.
        render::view_matrices_stale = 0;
        select_display_flags = 0;
        set_select_targets("bc");
        reset_edit_settings();
        prohibit_unsafeness = 0;
        edit_tool = active_edit_tool = 1;
    }
    void TearDown() override {
        // Selection, tool and display flags are globals, so they are put back here for whichever
        // test runs next.
        reset_selection_state();
        reset_edit_settings();
        edit_tool = active_edit_tool = 1;
        select_display_flags = 15;
        FakeWindows::TearDown();
    }
    // One whole left-button gesture: press at (x0, y0), a single motion and the release at (x1,
    // y1).
    void click(int x0, int y0, int x1, int y1) {
        render::view_matrices_stale = 0;
        edit_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x0, y0);
        render::view_matrices_stale = 0;
        // The motion goes through whatever callback the view window holds after the press; with
        // none installed the step is left out.
        if (fake.windows[fake_windows::kViewId].motion) fake.windows[fake_windows::kViewId].motion(x1, y1);
        render::view_matrices_stale = 0;
        edit_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x1, y1);
    }
};

TEST_F(EditMouse, DeleteActsOnlyOnAReleaseOverThePressedElement) {
    store_test::add_component(
        {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, false);
    // Bead 1 lies at the origin. The first release is 100 pixels above it and leaves all 8 beads;
    // the second is on the bead and leaves 7.
    active_edit_tool = 2;
    click(wx(0), wy(0), wx(0), wy(1));  // moved off the bead
    EXPECT_EQ(model::bead_count, 8);
    click(wx(0), wy(0), wx(0), wy(0));
    EXPECT_EQ(model::bead_count, 7);
}

TEST_F(EditMouse, HoldingSSplitsTheClickedCylinderAndItsReleaseRestoresTheTool) {
    store_test::add_component({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    // The second argument is 1 for a key press and 0 for its release.
    edit_keyboard('s', 1, 0, 0);
    EXPECT_EQ(active_edit_tool, 4);
    // The origin is the midpoint of the cylinder from (-1, 0) to (1, 0) and no bead lies there, so
    // the pick is the cylinder, and splitting it adds a fourth bead.
    click(wx(0), wy(0), wx(0), wy(0));
    EXPECT_EQ(model::bead_count, 4);
    edit_keyboard('s', 0, 0, 0);
    EXPECT_EQ(active_edit_tool, 1);
}

TEST_F(EditMouse, AToolKeyReleasedDuringAPressKeepsTheToolUntilTheRelease) {
    store_test::add_component({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    edit_keyboard('d', 1, 0, 0);
    render::view_matrices_stale = 0;
    edit_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, wx(3), wy(3));  // the background
    // A finished click with the key still down must not drop the tool: it stays 2.
    edit_mouse(GLUT_LEFT_BUTTON, GLUT_UP, wx(3), wy(3));
    EXPECT_EQ(active_edit_tool, 2);
    render::view_matrices_stale = 0;
    edit_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, wx(0), wy(0));
    // The key goes up while the button is down. The press began with tool 2, so the change back to
    // 1 waits for the button release.
    edit_keyboard('d', 0, 0, 0);
    EXPECT_EQ(active_edit_tool, 2);
    render::view_matrices_stale = 0;
    edit_mouse(GLUT_LEFT_BUTTON, GLUT_UP, wx(0), wy(0));
    EXPECT_EQ(active_edit_tool, 1);
}

TEST_F(EditMouse, DeleteRemovesTheSelectedComponentsAndUndoBringsThemBack) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    store_test::add_component({{0, 3, 0}, {1, 3, 0}, {1, 4, 0}}, true);
    edit_keyboard(1, 1, 0, 0);  // Ctrl-A
    // Ctrl-A selected both components; unselecting the second leaves only component 0 for Delete
    // to take.
    model::component_table[1].flags &= ~kComponentSelected;
    edit_keyboard(127, 1, 0, 0);
    EXPECT_EQ(model::component_count, 1);
    undo_newest();
    EXPECT_EQ(model::component_count, 2);
    // Shift-Delete with nothing selected keeps nothing, and undo again restores
    for (int c = 0; c < model::component_count; c++) model::component_table[c].flags &= ~kComponentSelected;
    fake.modifiers = kModifierShift;
    // With Shift the selected components are the ones kept, so an empty selection removes both.
    edit_keyboard(127, 1, 0, 0);
    fake.modifiers = 0;
    EXPECT_EQ(model::component_count, 0);
    undo_newest();
    EXPECT_EQ(model::component_count, 2);
}

TEST_F(EditMouse, AHandleClickTogglesTheComponentsSelection) {
    store_test::add_component({{0, -1, 0}, {1, -1, 0}, {1, 0, 0}}, true);
    select_display_flags = kShowComponentHandles;
    // The point is 40 pixels below the component's lowest strand at y = -1, clear of its beads and
    // cylinders, so the click can only meet the handle.
    click(wx(0.5), wy(-1.4), wx(0.5), wy(-1.4));
    EXPECT_TRUE(model::component_table[0].flags & kComponentSelected);
    click(wx(0.5), wy(-1.4), wx(0.5), wy(-1.4));
    EXPECT_FALSE(model::component_table[0].flags & kComponentSelected);
}

}  // namespace
