// Portals and `nstring` in a real view window: a portal clears and draws only its own
// rectangle, without GL errors, and a centred `nstring` text sits half its width left
// of the middle. These tests need a display; they run only when PLEXORUM_GUI_UNIT is set
// (tests/gui/portals_window.sh runs them under Xvfb) and are skipped otherwise.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/store_test_support.h"
#include "render/camera.h"
#include "render/drawing_functions.h"
#include "render/frame.h"
#include "render/portals.h"
#include "render/text_drawing.h"
#include "render/text_strings.h"
#include "render/view.h"
#include "ui/windows.h"
#include "window_test_support.h"

namespace {

using window_test::gui_wanted;
using window_test::open_view_window_once;

struct PortalsWindow : ::testing::Test {
    int width = 0, height = 0;
    void SetUp() override {
        if (!gui_wanted()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        store_test::register_commands_once();
        store_test::fresh_store();
        open_view_window_once();
        core::graphics_on = 1;
        prm::verbose = 0;
        make_window_current(kViewWindow);
        glutMainLoopEvent();  // the first reshape
        width = glutGet(GLUT_WINDOW_WIDTH);
        height = glutGet(GLUT_WINDOW_HEIGHT);
        glViewport(0, 0, width, height);
        while (glGetError() != GL_NO_ERROR) {
        }
        execute_command_string("portal init");
        clear_text_strings();
    }
    void TearDown() override {
        execute_command_string("portal init");
        clear_text_strings();
        prm::Drawing = 1;
    }
    // The colour of a pixel of the back buffer as 0xRRGGBB.
    unsigned int pixel(int x, int y) {
        unsigned char rgb[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return (unsigned)rgb[0] << 16 | (unsigned)rgb[1] << 8 | rgb[2];
    }
};

TEST_F(PortalsWindow, APortalDrawsOnlyInItsRectangleOfItsPage) {
    store_test::add_component(store_test::circle(40, 3.0), true);
    add_arena_portal("celtic", 1, 0x40, 80, 4, 75, 75);
    const PortalRectangle r = portal_pixel_rectangle(portal_list().front(), width);
    prm::background = 0x00ff00;  // green, red in the lowest byte
    const int errors = render::gl_error_count;

    const auto draw_page = [&](int page) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 1, 1);  // blue around it
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_portals(page);
        glFinish();
    };
    draw_page(0x40);
    // the corner of the rectangle: the background; outside it the host's blue
    EXPECT_EQ(pixel(r.x + 1, r.y + 1), 0x00ff00u);
    EXPECT_EQ(pixel(r.x + r.width - 2, r.y + r.height - 2), 0x00ff00u);
    EXPECT_EQ(pixel(r.x - 2, r.y + 1), 0x0000ffu);
    EXPECT_EQ(pixel(r.x + 1, r.y + r.height + 1), 0x0000ffu);
    // the circle of radius 3 seen from 8 units away crosses the rectangle's middle row
    bool tube = false;
    for (int x = r.x; x < r.x + r.width && !tube; x++) tube = pixel(x, r.y + r.height / 2) != 0x00ff00u;
    EXPECT_TRUE(tube);
    // the viewport is the whole window again
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);

    // another page: nothing of it
    draw_page(0x80);
    EXPECT_EQ(pixel(r.x + 1, r.y + 1), 0x0000ffu);

    // with Drawing off the rectangle is only cleared: no tube in the middle row
    prm::Drawing = 0;
    draw_page(0x40);
    const unsigned int cleared = pixel(r.x + 1, r.y + r.height / 2);
    int others = 0;
    for (int x = r.x; x < r.x + r.width; x++) others += pixel(x, r.y + r.height / 2) != cleared;
    EXPECT_EQ(others, 0);
    EXPECT_EQ(render::gl_error_count, errors);
    prm::background = 0x444444;
}

TEST_F(PortalsWindow, ACentredStringSitsHalfItsWidthLeftOfTheMiddle) {
    const int f = current_font_text_width("centred");
    ASSERT_GT(f, 0);
    render::view_matrices_stale = 1;
    execute_command_string("nstring mc 10 centred 3");
    Point window;
    render::view_matrices_stale = 1;
    project_to_window(window, render::text_strings[3].position);
    EXPECT_NEAR(window.x, width / 2 - f / 2, 1e-6);
    EXPECT_NEAR(window.y, 10, 1e-6);
    EXPECT_EQ(render::text_strings[3].window, 1);
    EXPECT_EQ(render::text_strings[3].has_box, 0);

    // right-aligned on 20 pixels from the right edge, with a box around the text
    execute_command_string("nstring r-20 -30 right 4 \"echo right\"");
    const TextString& s = render::text_strings[4];
    EXPECT_EQ(s.box_window_corners[0][0], width - 20 - current_font_text_width("right") - 10);
    EXPECT_EQ(s.box_window_corners[1][0], width - 20 + 10);
    EXPECT_EQ(s.box_window_corners[0][1], height - 30 - 10);
    EXPECT_EQ(find_text_string_at(width - 25, 25), &s);
}

}  // namespace
