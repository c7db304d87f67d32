// Picking beads, cylinders and component handles under the mouse, and the select
// command's mode, with the view matrices set by hand.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/interpreter.h"
#include "fake_windows.h"
#include "model/bead_store.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/edit.h"
#include "ui/interaction_modes.h"
#include "ui/select.h"

using fake_windows::FakeWindows;
using namespace ui;

namespace {

// Seen straight on, orthographic: model (X, Y) lies at window x = 400 + 100 X, and
// 300 + 100 Y pixels from the bottom of the 800 x 600 window.
constexpr double kOrtho[16] = {0.25, 0, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
// Origin, width and height, as glViewport takes them. Half the width times 0.25 and half the
// height times 1/3 both give 100 pixels to a model unit, so one distance in pixels means the same
// in x and in y.
constexpr int kViewport[4] = {0, 0, 800, 600};

int wx(double x) { return (int)std::lround(400 + 100 * x); }
// Mouse positions count down from the top edge, so the sign of Y turns: Y = 1 gives 200 and Y =
// -1.4 gives 440.
int wy(double y) { return (int)std::lround(300 - 100 * y); }  // from the top

struct Select : FakeWindows {
    int saved_flags = 0;
    void SetUp() override {
        FakeWindows::SetUp();
        if (IsSkipped()) return;
        // Entries 0, 5, 10 and 15 are the diagonal, so the modelview is the identity and the
        // projection alone maps model to window.
        for (int k = 0; k < 16; k++)
            render::saved_modelview[k] = k % 5 == 0 ? 1 : 0, render::saved_projection[k] = kOrtho[k];
        for (int k = 0; k < 4; k++) render::saved_viewport[k] = kViewport[k];
        // Marks the matrices written above as current.
        render::view_matrices_stale = 0;
        saved_flags = select_display_flags;
        // With no display flags set a handle cannot win a pick; the handle test turns its flag on
        // itself.
        select_display_flags = 0;
        set_select_targets("bc");
        reset_selection_state();
    }
    void TearDown() override {
        select_display_flags = saved_flags;
        execute_command_string("select init");
        reset_selection_state();
        set_select_targets("bc");
        FakeWindows::TearDown();
    }
    // Clears the stale flag again before the pick, because a test may have run commands or added
    // components since SetUp. The result is left in the global pick.
    void pick_at(int x, int y) {
        render::view_matrices_stale = 0;
        pick_element_at(x, y);
    }
};

TEST_F(Select, TheNearerOfTwoBeadsWinsAndABeadBeatsACylinder) {
    // The beads stand at window x 400, 408 and 500. The first two are 8 px apart, so both are
    // within the 12 px tolerance of the first two clicks and only the distance decides. The second
    // click is 5.8 px from bead 0 and 7.1 px from bead 1. A cylinder goes by the index of the bead
    // it starts from, hence 1 for the edge from bead 1 to bead 2.
    store_test::add_component({{0, 0, 0}, {0.08, 0, 0}, {1, 0, 0}}, false);
    struct Case {
        int x, y, kind, index;
    } cases[] = {
        {wx(0) + 6, wy(0), kPickBead, 1},      // 6 px from bead 0, 2 px from bead 1
        {wx(0) + 3, wy(0) + 5, kPickBead, 0},  // nearer bead 0
        {wx(0.5), wy(0) + 4, kPickCylinder, 1}, {wx(0.5), wy(0) + 13, kPickNone, -1},
        {wx(0) - 12, wy(0), kPickBead, 0},  // exactly at the tolerance
    };
    for (const Case& c : cases) {
        pick_at(c.x, c.y);
        EXPECT_EQ(pick.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(pick.index, c.index) << c.x << "," << c.y;
    }
}

TEST_F(Select, AHandleBeatsBeadsAndCylinders) {
    store_test::add_component({{0, -1, 0}, {1, -1, 0}, {1, 0, 0}}, true);
    // The modelview is the identity, so the product of both matrices is the projection itself.
    double mvp[16];
    for (int k = 0; k < 16; k++) mvp[k] = kOrtho[k];
    select_display_flags = kShowComponentHandles;
    const Point h = component_handle_window_point(mvp, kViewport, 0);
    // 40 px from the midpoint of the first edge, away from the window centre
    EXPECT_NEAR(h.x, wx(0.5), 1e-9);
    EXPECT_NEAR(h.y, 300 - 100 - 40, 1e-9);
    // an edge along the line through the window centre: the handle stands 40 px to its left
    store_test::add_component({{1, 0, 0}, {2, 0, 0}}, false);
    const Point side = component_handle_window_point(mvp, kViewport, 1);
    EXPECT_NEAR(side.x, wx(1.5), 1e-9);
    EXPECT_NEAR(side.y, 300 + 40, 1e-9);
    // a bead of another component at the handle
    store_test::add_component({{0.5, -1.4, 0}, {-2, -2, 0}}, false);
    // The handle of component 0 is at window (450, 160 from the bottom), which is model (0.5,
    // -1.4). The new bead there has index 5, after three beads of the first component and two of
    // the second.
    pick_at(wx(0.5), wy(-1.4));
    EXPECT_EQ(pick.kind, kPickHandle);
    EXPECT_EQ(pick.index, 0);
    // The same pixel with handles hidden gives the bead beneath.
    select_display_flags = 0;
    pick_at(wx(0.5), wy(-1.4));
    EXPECT_EQ(pick.kind, kPickBead);
    EXPECT_EQ(pick.index, 5);
}

TEST_F(Select, SelectOnPicksCylindersOnly) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    execute_command_string("select on");
    EXPECT_EQ(selection_mode, 4);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].mouse, select_mouse);
    // The point is exactly on bead 1, which would win with the targets "bc" from SetUp, so a
    // cylinder here shows that beads are left out.
    pick_at(wx(1), wy(0));
    EXPECT_EQ(pick.kind, kPickCylinder);
    execute_command_string("select off");
    EXPECT_EQ(fake.windows[fake_windows::kViewId].mouse, view_navigation_mouse);
}

TEST_F(Select, AClickRunsTheActionOfTheComponentPressedAndReleased) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}}, false);
    store_test::add_component({{0, 1, 0}, {1, 1, 0}}, false);
    execute_command_string("select on");
    // Each action sets select_scale to its own number, so the scale tells afterwards which one
    // ran; 1 means neither.
    execute_command_string("select action 0 first \"select scale 2\"");
    execute_command_string("select action 1 second \"select scale 3\"");
    // pressed on component 0, released over component 1: nothing runs
    mouse_move_select(wx(0.5), wy(0));
    EXPECT_EQ(hovered_component, 0);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, wx(0.5), wy(0));
    select_motion(wx(0.5), wy(1));
    select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, wx(0.5), wy(1));
    EXPECT_EQ(select_scale, 1);
    // pressed and released on component 1
    mouse_move_select(wx(0.5), wy(1));
    EXPECT_EQ(hovered_component, 1);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, wx(0.5), wy(1));
    select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, wx(0.5), wy(1));
    EXPECT_EQ(select_scale, 3);
    // Running an action also ends the hover and gives the mouse back to navigation.
    EXPECT_EQ(hovered_component, -1);
    EXPECT_EQ(selection_navigates, 1);
}

TEST_F(Select, ABadComponentNumberChangesNothing) {
    execute_command_string("select action 0 kept \"select scale 5\"");
    ASSERT_GE((int)selection_actions.size(), model::component_capacity);
    const std::string capacity = std::to_string(model::component_capacity);
    // The capacity is the first number past the end of the table and -1 the last before its start.
    // Neither may grow the table or touch entry 0.
    execute_command_string(("select action " + capacity + " lost \"select scale 7\"").c_str());
    execute_command_string("select action -1 lost \"select scale 7\"");
    EXPECT_EQ(selection_actions[0].text, "kept");
    EXPECT_EQ((int)selection_actions.size(), model::component_capacity);
}

TEST_F(Select, EditModeInstallsAndRestoresTheCallbacks) {
    set_select_mode(1);
    EXPECT_EQ(select_mode_on, 1);
    EXPECT_EQ(active_edit_tool, kComponentSelectTool);
    EXPECT_EQ(select_callbacks_installed, 1);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].mouse, edit_mouse);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].passive_motion, edit_passive_motion);
    set_select_mode(0);
    EXPECT_EQ(select_mode_on, 0);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].mouse, view_navigation_mouse);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].passive_motion, nullptr);
    EXPECT_EQ(physics::grabbed_bead, -1);
    // These are globals that outlive the fixture, so they are put back by hand for the tests that
    // follow.
    edit_tool = active_edit_tool = 1;
    select_callbacks_installed = 0;
}

TEST_F(Select, TheEditCallbackRunsAroundAPressAndARelease) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}}, false);
    execute_command_string("select callback \"select scale\"");
    // the callback command gets " 0" on the press, " 0" and " 1" on the release
    edit_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, wx(1), wy(0));
    EXPECT_EQ(select_scale, 0);
    edit_mouse(GLUT_LEFT_BUTTON, GLUT_UP, wx(1), wy(0));
    // The release runs the command twice, and the " 1" comes last, so it is the value that stays.
    EXPECT_EQ(select_scale, 1);
}

TEST_F(Select, TheBeadAlongARayIncludesBeadsBehindTheViewer) {
    store_test::add_component({{0, 0, -5}, {0.5, 0, -5}, {0, 0, 5}}, false);
    // Beads 0 and 2 are both on this line, one ahead and one behind. In the next call bead 1 is
    // behind the origin, yet it is found because it lies on the line while the others are 0.5
    // away.
    EXPECT_EQ(find_bead_along_ray(Point{0, 0, 0}, Point{0, 0, -1}), 0);
    EXPECT_EQ(find_bead_along_ray(Point{0.5, 0, 0}, Point{0, 0, 1}), 1);
}

}  // namespace
