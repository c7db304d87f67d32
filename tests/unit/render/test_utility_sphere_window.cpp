// The utility sphere's drawers in a real view window: the cheapo grid's increments, the
// icosahedron's triangle dump (written once, by the build after `sphere eobj`), and
// display lists that draw without GL errors. These tests need a display; they run only
// when PLEXORUM_GUI_UNIT is set (tests/gui/utility_sphere_window.sh runs them under
// Xvfb) and are skipped otherwise.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/frame.h"
#include "render/utility_sphere.h"
#include "ui/windows.h"
#include "window_test_support.h"

namespace {

using window_test::gui_wanted;
using window_test::open_view_window_once;

int line_count(const char* name) {
    std::ifstream in(name);
    int n = 0;
    for (std::string line; std::getline(in, line);) n++;
    return n;
}

struct UtilitySphereWindow : ::testing::Test {
    void SetUp() override {
        if (!window_test::prepare_view_window()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        ASSERT_TRUE(select_drawing_function("normal"));
        make_window_current(kViewWindow);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        reset_utility_sphere_defaults();
        prm::verbose = 0;
        core::graphics_on = 0;
        std::remove("__icos-tmp.txt");
    }
};

TEST_F(UtilitySphereWindow, CheapoGridIncrementsFollowTheSettings) {
    prm::verbose = 2;
    std::string printed = store_test::run("sphere cheapo 9 20 10");
    printed = store_test::output_of(draw_cheapo_sphere);
    EXPECT_EQ(printed,
              "colatitude / longitude increment = 20.000000 / 18.000000, colatitude start = 10.000000\n");
    // built once: the next draw calls the list and prints nothing
    EXPECT_EQ(store_test::output_of(draw_cheapo_sphere), "");
    store_test::run("sphere cheapo 4 6 0");
    EXPECT_EQ(store_test::output_of(draw_cheapo_sphere),
              "colatitude / longitude increment = 60.000000 / 60.000000, colatitude start = 0.000000\n");
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(UtilitySphereWindow, TheDumpIsWrittenByTheNextIcosBuildOnly) {
    store_test::run("sphere icos 1");
    EXPECT_EQ(store_test::run("sphere eobj"), "will write vertices\n");
    EXPECT_EQ(render::eobj_dump_pending, 1);
    EXPECT_EQ(store_test::output_of(draw_icos_sphere), "vertices written to file `__icos-tmp.txt'\n");
    EXPECT_EQ(render::eobj_dump_pending, 0);
    EXPECT_EQ(line_count("__icos-tmp.txt"), 20 * 4);
    std::remove("__icos-tmp.txt");
    // the list is built: no second file
    EXPECT_EQ(store_test::output_of(draw_icos_sphere), "");
    EXPECT_EQ(line_count("__icos-tmp.txt"), 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(UtilitySphereWindow, TheSolidDrawsWithoutErrors) {
    store_test::run("sphere luxo 3");
    draw_luxo_sphere();
    draw_luxo_sphere();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

}  // namespace
