// The knot drawer in a real view window: the frames emit the same quads through the
// hooks as without a display while the GL-only parts (materials, end-cap polygons,
// sphere and cone lists) run too, without an OpenGL error; the end caps face
// outwards; the bead sphere list keeps its id across `reset` and is rebuilt at the
// standard resolution. These tests need a display; they run only when
// PLEXORUM_GUI_UNIT is set (tests/gui/knot_drawer_window.sh runs them under Xvfb).
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "render/bead_layers.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/view.h"
#include "render_test_support.h"
#include "ui/windows.h"
#include "window_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::line;

namespace {

using window_test::gui_wanted;
using window_test::open_view_window_once;

struct KnotDrawerWindow : Recording {
    void SetUp() override {
        if (!gui_wanted()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        open_view_window_once();
        Recording::SetUp();
        core::graphics_on = 1;
        render::knot_drawing_mode = 1;
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        Recording::TearDown();
        core::graphics_on = 0;
        render::knot_drawing_mode = 1;
    }
};

TEST_F(KnotDrawerWindow, FramesEmitTheSameQuadsWithGraphics) {
    add_component(trefoil(30), true);
    add_component(trefoil(20), false);
    const int n = prm::nsegments;
    const long closed = 30L * 3, open = 18L * 3 + 2;  // bands; ncurve 3 gives end pieces of 2 rings
    // mode -> quads
    const std::pair<unsigned int, long> cases[] = {
        {0x1, (closed + open) * n},
        {0x1 | 0x2 | 0x10 | 0x40000, (closed + open + 30 + 19) * n},
        {0x4 | 0x20 | 0x8 | 0x200000 | 0x40000000, (30 + 19 + 30) * n},
    };
    for (auto [mode, quads] : cases) {
        render::knot_drawing_mode = mode;
        clear_drawing_record();
        draw_knot();
        EXPECT_EQ(render::drawing_record.quads, quads) << std::hex << mode;
        EXPECT_EQ(render::drawing_record.protocol_errors, 0);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << std::hex << mode;
    }
}

// The polygons (their vertex counts) that reach the feedback buffer, with back faces
// culled or not. Only GL's own polygons get there: the recording set takes the quads.
std::vector<int> feedback_polygons(bool cull) {
    static GLfloat buffer[1 << 16];
    glFeedbackBuffer(sizeof buffer / sizeof buffer[0], GL_3D, buffer);
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    draw_knot();
    glEnable(GL_CULL_FACE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const int size = glRenderMode(GL_RENDER);
    std::vector<int> polygons;
    for (int i = 0; i < size;) {
        const int token = (int)buffer[i++];
        if (token == GL_POLYGON_TOKEN) {
            const int vertices = (int)buffer[i++];
            polygons.push_back(vertices);
            i += 3 * vertices;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 3;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 6;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        }
    }
    return polygons;
}

// An open straight tube along z seen from +z: the cap at its end faces the viewer and
// is drawn, the cap at its start faces away and is culled like the tube's far side.
TEST_F(KnotDrawerWindow, EndCapsFaceOutwards) {
    std::vector<Point> points;
    for (int k = 0; k < 5; k++) points.push_back(Point{0, 0, (double)k});
    add_component(points, false);
    prm::nsegments = 12;
    const size_t both = feedback_polygons(false).size();
    const size_t facing = feedback_polygons(true).size();
    EXPECT_GT(both, 0u);
    EXPECT_EQ(2 * facing, both);
    // seen from -z instead, the other cap is the one that remains
    for (Point& p : points) p.z = -p.z;
    store_test::fresh_store(4000, 20);
    core::graphics_on = 1;
    add_component(points, false);
    EXPECT_EQ(feedback_polygons(true).size(), facing);
}

// A blinker's line that blinks again runs once per step, never a chain of steps inside
// itself (which only the nesting bound, or the stack, would stop).
TEST_F(KnotDrawerWindow, ABlinkersLineThatBlinksRunsOncePerStep) {
    core::graphics_on = 1;
    prm::par0 = 0;
    store_test::run("blink \"par0+=1;blink\" \"par0+=1;blink\"");
    store_test::run("blink");
    EXPECT_EQ(prm::par0, 1);
    store_test::run("blink");
    EXPECT_EQ(prm::par0, 2);
    store_test::run("blink init");
    reset_view_blinkers();
    core::graphics_on = 0;
    prm::par0 = 0;
}

TEST_F(KnotDrawerWindow, SphereListSurvivesReset) {
    add_component(line(3), false);
    render::knot_drawing_mode = 0x10;
    rebuild_bead_sphere_list(40, 40);
    const unsigned int list = render::bead_sphere_list;
    ASSERT_NE(list, 0u);
    EXPECT_EQ(render::bead_sphere_list_valid, 1);
    run_reset_hooks();
    EXPECT_EQ(render::bead_sphere_list_valid, 0);
    render::knot_drawing_mode = 0x10;
    draw_knot();
    EXPECT_EQ(render::bead_sphere_list_valid, 1);
    EXPECT_EQ(render::bead_sphere_list, list);
    EXPECT_EQ(glIsList(list), GL_TRUE);
}

}  // namespace
