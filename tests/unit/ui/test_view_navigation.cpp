// Mouse navigation of the view window, driven through the callbacks GLUT calls.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/parameters.h"
#include "fake_windows.h"
#include "printed_text.h"
#include "render/clip_plane.h"

using fake_windows::FakeWindows;

namespace {

constexpr int kLeft = GLUT_LEFT_BUTTON, kMiddle = GLUT_MIDDLE_BUTTON, kRight = GLUT_RIGHT_BUTTON;

// A press at (x0, y0), motion to (x1, y1) in ten steps, a release there.
void drag(int button, int x0, int y0, int x1, int y1) {
    view_mouse(button, GLUT_DOWN, x0, y0);
    // The offset is multiplied by k before the division by ten, so the tenth step lands on (x1,
    // y1) without rounding loss; dividing first would turn an offset of 5 pixels into no motion at
    // all.
    for (int k = 1; k <= 10; k++) view_motion(x0 + (x1 - x0) * k / 10, y0 + (y1 - y0) * k / 10);
    view_mouse(button, GLUT_UP, x1, y1);
}

bool same_matrix(const Matrix4& a, const Matrix4& b, double tolerance = 1e-5) {
    for (int i = 0; i < 16; i++)
        if (std::fabs(a[i] - b[i]) > tolerance) return false;
    return true;
}

using ViewNavigation = FakeWindows;

TEST_F(ViewNavigation, ZoomAndTranslationFollowTheDragFromThePress) {
    struct Case {
        const char* what;
        int button, dx, dy;
        double vscale, trx, try_;
    };
    // from vscale 0.35, trx 0.5, try -0.25
    const Case cases[] = {
        {"300 pixels right doubles all three", kRight, 300, 0, 0.7, 1.0, -0.5},
        {"300 pixels left halves all three", kRight, -300, 0, 0.175, 0.25, -0.125},
        {"vertical motion alone does not zoom", kRight, 0, 120, 0.35, 0.5, -0.25},
        {"a middle drag moves by a hundredth a pixel", kMiddle, 100, -50, 0.35, 1.5, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zoom and translation are globals that a drag alters in place, so each row has to start
        // again from the same three values.
        prm::vscale = 0.35, prm::trx = 0.5, prm::try_ = -0.25;
        // Ten motion events must still add up to one change: 300 pixels right give 0.35 * 2 = 0.7,
        // not a doubling per event. For the middle button 100 pixels right add 1.0 to trx, and 50
        // pixels up add 0.5 to try_, since window y grows downwards.
        drag(c.button, 400, 300, 400 + c.dx, 300 + c.dy);
        EXPECT_NEAR(prm::vscale, c.vscale, 1e-12);
        EXPECT_NEAR(prm::trx, c.trx, 1e-12);
        EXPECT_NEAR(prm::try_, c.try_, 1e-12);
        EXPECT_EQ(ui::view_drag_kind, 4);
    }
    // the translation does not depend on the zoom
    prm::vscale = 0.7, prm::trx = 1.0, prm::try_ = -0.5;
    drag(kMiddle, 10, 500, 110, 450);
    EXPECT_NEAR(prm::trx, 2.0, 1e-12);
    EXPECT_NEAR(prm::try_, 0.0, 1e-12);
}

TEST_F(ViewNavigation, ModifiersChooseWhatTheLeftButtonDoes) {
    struct Case {
        const char* what;
        int modifiers;
        bool zooms, moves, turns;
    };
    const Case cases[] = {
        {"shift zooms", kModifierShift, true, false, false},
        {"control translates", kModifierControl, false, true, false},
        {"alt translates", kModifierAlt, false, true, false},
        {"shift and control rotate", kModifierShift | kModifierControl, false, false, true},
        {"shift and alt rotate", kModifierShift | kModifierAlt, false, false, true},
        {"no modifier rotates", 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prm::vscale = 0.35, prm::trx = 0, prm::try_ = 0;
        render::view_rotation_matrix = identity();
        fake.modifiers = c.modifiers;
        drag(kLeft, 400, 300, 460, 300);
        EXPECT_EQ(prm::vscale != 0.35, c.zooms);
        // A zoom scales the translation too, but trx starts at 0 and stays there, so a nonzero trx
        // with the zoom untouched means a translation.
        EXPECT_EQ(prm::trx != 0 && prm::vscale == 0.35, c.moves);
        EXPECT_EQ(!same_matrix(render::view_rotation_matrix, identity()), c.turns);
    }
}

TEST_F(ViewNavigation, TheSwitchesStopTheirDrags) {
    prm::vscale = 0.35, prm::trx = 0;
    {
        PrintedText out;
        execute_command_string("trackmouse rotate off");
    }
    drag(kLeft, 400, 300, 500, 350);
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, identity()));
    drag(kRight, 400, 300, 700, 300);
    EXPECT_NEAR(prm::vscale, 0.7, 1e-12);
    drag(kMiddle, 400, 300, 500, 300);
    EXPECT_NEAR(prm::trx, 1.0, 1e-12);

    // with trackmouse off nothing at all: not even the text objects see the event
    static int offered = 0;
    // The counter is static so that the lambda can use it without a capture; clearing it here
    // keeps a repeated run in the same process from starting at the old count.
    offered = 0;
    ui::view_txt_click = [](int, int, int, int) { return ++offered, false; };
    {
        PrintedText out;
        execute_command_string("trackmouse reset");
        execute_command_string("trackmouse off");
    }
    drag(kRight, 400, 300, 700, 300);
    EXPECT_NEAR(prm::vscale, 0.7, 1e-12);
    EXPECT_EQ(offered, 0);
    {
        PrintedText out;
        execute_command_string("trackmouse reset");
    }
    drag(kLeft, 400, 300, 500, 350);
    EXPECT_FALSE(same_matrix(render::view_rotation_matrix, identity()));
    // Two calls for one drag: the press and the release are offered, the ten motion events are
    // not.
    EXPECT_EQ(offered, 2);
    ui::view_txt_click = nullptr;
}

TEST_F(ViewNavigation, TrackmouseWords) {
    const struct {
        const char* line;
        const char* printed;
    } cases[] = {
        {"trackmouse", "trackmouse is on\nrotate is on\ntranslate is on\nscale is on\n"},
        {"trackmouse tr off", "translate is off\n"},
        {"trackmouse s 0", "scale is off\n"},
        {"trackmouse sc t", "scale is on\n"},
        {"trackmouse r", "rotate is on\n"},
        {"trackmouse dis", "trackmouse is off\n"},
        {"trackmouse init", ""},
        {"trackmouse rotate maybe", " *** unknown option `maybe'\n"},
        {"trackmouse spin on", " *** unknown option `spin'\n"},
        {"trackmouse spin", " *** unknown option `spin'\n"},
    };
    // The rows share one state and run in order: translation goes off in the second row and
    // trackmouse in the sixth, and the reset in the seventh turns both on again. The three bad
    // lines after it must change nothing, which the check after the loop confirms.
    for (const auto& c : cases) {
        PrintedText out;
        execute_command_string(c.line);
        EXPECT_EQ(out.text(), c.printed) << c.line;
    }
    EXPECT_TRUE(ui::trackmouse_on && ui::trackmouse_rotate && ui::trackmouse_translate &&
                ui::trackmouse_scale);
}

TEST_F(ViewNavigation, TheTrackballTurnsAboutScreenAxesWhateverTheOrientation) {
    drag(kLeft, 400, 300, 460, 300);
    const Matrix4 step = render::view_rotation_matrix;
    EXPECT_NEAR(step[5], 1.0, 1e-6);  // a horizontal drag turns about the screen's y axis
    EXPECT_LT(step[0], 1.0);
    EXPECT_GT(step[8], 0.0);  // the model's z axis comes towards the right

    Matrix4 start, turned;
    matrix4_rotation_degrees(start, 70, Point{1, 2, 3});
    render::view_rotation_matrix = start;
    drag(kLeft, 400, 300, 460, 300);
    // Putting step on the left applies it after start, hence about the screen's axes; start on the
    // left would turn about the model's. The skew axis (1, 2, 3) makes the two products differ.
    matrix4_multiply(turned, step, start);
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, turned));

    // both halves of side-by-side stereo navigate alike
    core::split_stereo_on = 1;
    ui::window_table[kViewWindow].viewport_width = 400;
    render::view_rotation_matrix = identity();
    // With viewports 400 pixels wide, x = 150 in the left half and x = 550 in the right half are
    // the same spot, so the two drags must give the same matrix.
    drag(kLeft, 150, 300, 200, 260);
    const Matrix4 left = render::view_rotation_matrix;
    render::view_rotation_matrix = identity();
    drag(kLeft, 550, 300, 600, 260);
    core::split_stereo_on = 0;
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, left));
    // Without this the comparison above would also pass if neither drag turned anything.
    EXPECT_FALSE(same_matrix(left, identity()));
}

TEST_F(ViewNavigation, ConstraintKeysTurnAboutOneAxis) {
    Matrix4 start, expected, r;
    matrix4_rotation_degrees(start, 30, Point{1, 0, 0});
    matrix4_rotation_degrees(r, -45, Point{0, 0, 1});
    // z held: 90 pixels left turn the scene by -45 degrees about the model's z axis
    render::view_rotation_matrix = start;
    set_trackball_constraint(1, 2);
    ui::trackball_constraint_key_held = 1;
    // The drag also climbs 20 pixels, which must not count: only the 90 pixels along x turn the
    // scene, at half a degree each.
    drag(kLeft, 400, 300, 310, 280);
    // The product start * r turns about the model's axis, and r * start further down about the
    // screen's. They differ because start tilts the scene by 30 degrees about x.
    matrix4_multiply(expected, start, r);
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, expected));
    // k held: about the screen's z axis
    render::view_rotation_matrix = start;
    set_trackball_constraint(2, 2);
    drag(kLeft, 400, 300, 310, 280);
    matrix4_multiply(expected, r, start);
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, expected));
    // the key up: a press is free again
    ui::trackball_constraint_key_held = 0;
    render::view_rotation_matrix = identity();
    drag(kLeft, 400, 300, 400, 250);
    EXPECT_EQ(ui::trackball_constraint_mode, 0);
    EXPECT_NEAR(render::view_rotation_matrix[0], 1.0, 1e-6);  // a vertical drag turns about x
    EXPECT_LT(render::view_rotation_matrix[5], 1.0);
}

TEST_F(ViewNavigation, TextObjectsAndScriptsTakeTheirDragsAway) {
    static int drags = 0, script_drags = 0, script_y = 0;
    static bool take_text = true, take_script = false;
    drags = script_drags = 0;
    ui::view_txt_click = [](int, int, int, int) { return take_text; };
    ui::view_txt_drag = [](int, int) { drags++; };
    ui::view_lua_mouse = [](int, int y, int, int) { return script_y = y, take_script; };
    ui::view_lua_motion = [](int, int) { script_drags++; };
    prm::vscale = 0.35;
    drag(kRight, 400, 300, 700, 300);
    EXPECT_EQ(prm::vscale, 0.35);
    EXPECT_EQ(drags, 10);
    // the script sees y from the bottom
    take_text = false, take_script = true;
    drag(kRight, 400, 100, 700, 100);
    EXPECT_EQ(prm::vscale, 0.35);
    // A window y of 100 arrives as 500, measured in a window 600 pixels high.
    EXPECT_EQ(script_y, 500);
    EXPECT_EQ(script_drags, 10);
    EXPECT_EQ(drags, 10);
    take_script = false;
    drag(kRight, 400, 100, 700, 100);
    EXPECT_NEAR(prm::vscale, 0.7, 1e-12);
    ui::view_txt_click = nullptr;
    ui::view_txt_drag = nullptr;
    ui::view_lua_mouse = nullptr;
    ui::view_lua_motion = nullptr;
    // Statics outlive the test, so a second run in the same process needs take_text true again;
    // take_script is already false.
    take_text = true;
}

TEST_F(ViewNavigation, AReleaseStoresTheViewInTheHistoryAndChangesNothing) {
    static int stored = 0;
    stored = 0;
    const auto saved = ui::store_view_in_navigation_history;
    ui::store_view_in_navigation_history = [] { stored++; };
    prm::vscale = 0.35, prm::trx = 0.5;
    view_mouse(kRight, GLUT_DOWN, 300, 300);
    view_mouse(kRight, GLUT_UP, 300, 300);
    view_mouse(kLeft, GLUT_DOWN, 300, 300);
    view_mouse(kLeft, GLUT_UP, 300, 300);
    // Four events but two entries: each click stores the view once.
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(prm::vscale, 0.35);
    EXPECT_EQ(prm::trx, 0.5);
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, identity()));
    // motion after the release does nothing
    view_motion(500, 500);
    // Had the release left the drag active, this jump of 200 pixels both ways would have turned
    // the scene, the left button being the last one used.
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, identity()));
    ui::store_view_in_navigation_history = saved;
}

// The clip plane hands the events it does not take to the view's navigation.
TEST_F(ViewNavigation, TheClipPlanePassesItsMissesOn) {
    // With the plane off it takes no event, so all three calls below belong to the view; the
    // single motion of 300 pixels gives the same doubling as a drag in ten steps.
    render::clip_plane_on = 0;
    prm::vscale = 0.35;
    clip_plane_mouse(kRight, GLUT_DOWN, 400, 300);
    clip_plane_motion(700, 300);
    clip_plane_mouse(kRight, GLUT_UP, 700, 300);
    EXPECT_NEAR(prm::vscale, 0.7, 1e-12);
}

}  // namespace
