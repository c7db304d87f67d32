// The clip plane's mouse handling in a real view window, driven through its callbacks
// with pointer positions from project_to_window: a press within 1 unit of the clip point
// grabs the plane and one farther away goes to the view; the left button turns the
// plane, shift or another button moves it; the outline's colours follow the hover. The
// command's own options are checked here too, since it does nothing without graphics.
// These tests need a display; they run only when PLEXORUM_GUI_UNIT is set
// (tests/gui/clip_plane.sh runs them under Xvfb) and are skipped otherwise.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/store_test_support.h"
#include "render/camera.h"
#include "render/clip_plane.h"
#include "render/frame.h"
#include "render/view.h"
#include "ui/windows.h"
#include "window_test_support.h"

namespace {

using window_test::gui_wanted;
using window_test::open_view_window_once;

int view_mouse_events = 0, view_motion_events = 0;
bool shift = false;

struct ClipPlaneWindow : ::testing::Test {
    int height = 0;
    // a unit model vector in the plane of constant depth through the clip point, and
    // the model length of one pixel along it
    Point across;
    double pixel = 0;

    void SetUp() override {
        if (!window_test::prepare_view_window()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        while (glGetError() != GL_NO_ERROR) {
        }
        view_mouse_events = view_motion_events = 0;
        shift = false;
        render::clip_plane_view_mouse = [](int, int, int, int) { view_mouse_events++; };
        render::clip_plane_view_motion = [](int, int) { view_motion_events++; };
        render::clip_plane_shift_held = [] { return shift; };
        store_test::run("clipplane reset");
        store_test::run("clipplane on");
        render::clip_plane_hover = 0;
        render::clip_plane_drag_kind = 0;
        int width = 0;
        get_window_size(kViewWindow, &width, &height);
        render::view_matrices_stale = 1;
        Point w0, p1;
        project_to_window(w0, render::clip_plane_point);
        unproject_from_window(p1, Point{w0.x + 1, w0.y, w0.z});
        point_subtract(across, p1, render::clip_plane_point);
        pixel = point_length(across);
        point_unit(across, across);
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        store_test::run("clipplane off");
        store_test::run("clipplane reset");
        render::clip_plane_view_mouse = nullptr;
        render::clip_plane_view_motion = nullptr;
        render::clip_plane_grid_drawer = nullptr;
        render::clip_plane_hover = 0;
        render::clip_plane_drag_kind = 0;
        core::graphics_on = 0;
    }

    // Mouse coordinates (y down) of the model point at distance d across from the clip point.
    void mouse_at(double d, int& x, int& y) {
        Point m, w;
        point_scale(m, across, d);
        point_add(m, m, render::clip_plane_point);
        project_to_window(w, m);
        x = (int)std::lround(w.x);
        y = height - (int)std::lround(w.y);
    }

    // Hovers at distance d and presses the button there.
    void press_at(double d, int button, int& x, int& y) {
        mouse_at(d, x, y);
        clip_plane_passive_motion(x, y);
        clip_plane_mouse(button, GLUT_DOWN, x, y);
    }
};

TEST_F(ClipPlaneWindow, APressNearTheHandleGrabsThePlane) {
    // pixel rounding must not decide the cases below
    ASSERT_LT(pixel, 0.05);
    struct Case {
        double distance;
        int hover, kind, view_presses;
    };
    for (const Case& c : {Case{0.9, 1, 1, 0}, Case{1.1, 0, 0, 1}, Case{0.0, 1, 1, 0}}) {
        SCOPED_TRACE(c.distance);
        view_mouse_events = 0;
        render::clip_plane_drag_kind = 0;
        int x, y;
        press_at(c.distance, GLUT_LEFT_BUTTON, x, y);
        EXPECT_EQ(render::clip_plane_hover, c.hover);
        EXPECT_EQ(render::clip_plane_drag_kind, c.kind);
        EXPECT_EQ(view_mouse_events, c.view_presses);
        clip_plane_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        EXPECT_EQ(render::clip_plane_drag_kind, 0);
    }
    // with the plane off every event goes to the view
    store_test::run("clipplane off");
    view_mouse_events = 0;
    clip_plane_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    EXPECT_EQ(view_mouse_events, 1);
}

TEST_F(ClipPlaneWindow, LeftDragTurnsTheNormal) {
    int x, y;
    press_at(0.5, GLUT_LEFT_BUTTON, x, y);
    ASSERT_EQ(render::clip_plane_drag_kind, 1);
    const Point before = render::clip_plane_normal;
    for (int step = 1; step <= 10; step++) clip_plane_motion(x + 8 * step, y);
    EXPECT_EQ(view_motion_events, 0);
    const Point& n = render::clip_plane_normal;
    EXPECT_NEAR(point_length(n), 1, 1e-5);
    // 80 pixels across a sphere of the window's size turn the plane noticeably
    EXPECT_LT(point_dot(n, before), 0.99);
    // the turn is about the screen's vertical: the normal leans along the drag
    EXPECT_GT(point_dot(n, across), 0.1);
    // the frame's third column and the plane equation follow the normal
    EXPECT_NEAR(render::clip_plane_frame[8], n.x, 1e-9);
    EXPECT_NEAR(render::clip_plane_frame[10], n.z, 1e-9);
    EXPECT_NEAR(render::clip_plane_equation[0], n.x, 1e-12);
    EXPECT_NEAR(render::clip_plane_equation[2], n.z, 1e-12);
    EXPECT_NEAR(render::clip_plane_equation[3], -point_dot(render::clip_plane_point, n), 1e-12);
    // the point stays
    EXPECT_NEAR(point_length(render::clip_plane_point), 0, 1e-12);
}

TEST_F(ClipPlaneWindow, ShiftOrAnotherButtonMovesThePlane) {
    struct Case {
        int button;
        bool shift;
    };
    for (const Case& c : {Case{GLUT_LEFT_BUTTON, true}, Case{GLUT_RIGHT_BUTTON, false}}) {
        SCOPED_TRACE(c.button);
        store_test::run("clipplane reset");
        shift = c.shift;
        int x, y;
        press_at(0.2, c.button, x, y);
        ASSERT_EQ(render::clip_plane_drag_kind, 2);
        clip_plane_motion(x + 30, y);
        // 30 pixels along the drag, at the point's depth; the normal unchanged
        EXPECT_NEAR(point_dot(render::clip_plane_point, across), 30 * pixel, 2 * pixel);
        Point w;
        project_to_window(w, render::clip_plane_point);
        Point w0;
        project_to_window(w0, Point{0, 0, 0});
        EXPECT_NEAR(w.z, w0.z, 1e-6);
        EXPECT_EQ(render::clip_plane_normal.z, 1);
        EXPECT_NEAR(render::clip_plane_equation[3], -render::clip_plane_point.z, 1e-12);
        clip_plane_mouse(c.button, GLUT_UP, x + 30, y);
        EXPECT_EQ(render::clip_plane_drag_kind, 0);
    }
    // motion without a drag goes to the view
    clip_plane_motion(10, 10);
    EXPECT_EQ(view_motion_events, 1);
}

unsigned int grid_major = 0;
int grid_lines = 0, grid_subdivisions = -1;
double grid_size = 0;

TEST_F(ClipPlaneWindow, OutlineColourFollowsTheHover) {
    render::clip_plane_grid_drawer = [](unsigned int major, unsigned int, int lines, int subdivisions,
                                        double size) {
        grid_major = major, grid_lines = lines, grid_subdivisions = subdivisions, grid_size = size;
    };
    draw_clip_plane_outline();
    EXPECT_EQ(grid_major, 0x00aa7733u);
    EXPECT_EQ(grid_lines, 19);
    EXPECT_EQ(grid_subdivisions, 0);
    EXPECT_EQ(grid_size, prm::grsize);
    int x, y;
    mouse_at(0.3, x, y);
    clip_plane_passive_motion(x, y);
    draw_clip_plane_outline();
    EXPECT_EQ(grid_major, 0x00ffaa66u);
    // the clip plane is enabled again after the outline
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ClipPlaneWindow, CommandOptions) {
    EXPECT_EQ(store_test::run("clipplane"),
              "clipplane point 0.000000 0.000000 0.000000\nclipplane normal  0.000000 0.000000 1.000000\n");
    store_test::run("clipplane normal 0 3 4");
    store_test::run("clipplane point 1 2 3");
    EXPECT_EQ(store_test::run("clipplane"),
              "clipplane point 1.000000 2.000000 3.000000\nclipplane normal  0.000000 0.600000 0.800000\n");
    EXPECT_NEAR(render::clip_plane_equation[3], -(0.6 * 2 + 0.8 * 3), 1e-12);
    // flip twice gives the plane back
    store_test::run("clipplane flip");
    EXPECT_DOUBLE_EQ(render::clip_plane_normal.y, -0.6);
    store_test::run("clipplane flip");
    EXPECT_DOUBLE_EQ(render::clip_plane_normal.y, 0.6);
    // the frame is orthonormal around the normal
    Point fx{render::clip_plane_frame[0], render::clip_plane_frame[1], render::clip_plane_frame[2]},
        fy{render::clip_plane_frame[4], render::clip_plane_frame[5], render::clip_plane_frame[6]};
    EXPECT_TRUE(frame_is_orthonormal(fx, fy, render::clip_plane_normal));
    store_test::run("clipplane random");
    EXPECT_NEAR(point_length(render::clip_plane_normal), 1, 1e-9);
    // a zero normal stays zero
    store_test::run("clipplane normal 0 0 0");
    EXPECT_EQ(point_length(render::clip_plane_normal), 0);
    store_test::run("clipplane toggle");
    EXPECT_EQ(render::clip_plane_on, 0);
    store_test::run("clipplane t");
    EXPECT_EQ(render::clip_plane_on, 1);
    const Point kept = render::clip_plane_point;
    EXPECT_NE(store_test::run("clipplane bogus").find("unknown option `bogus'"), std::string::npos);
    EXPECT_TRUE(points_equal(render::clip_plane_point, kept));
    store_test::run("clipplane reset");
    EXPECT_EQ(store_test::run("clipplane"),
              "clipplane point 0.000000 0.000000 0.000000\nclipplane normal  0.000000 0.000000 1.000000\n");
}

}  // namespace
