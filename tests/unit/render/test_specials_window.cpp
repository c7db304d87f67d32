// The special elements in a real view window: every drawer leaves the GL matrix stacks
// as it found them and records no GL error, a square grid of no lines draws nothing but
// still restores its matrix, the specials' saved lighting group is restored by the
// overlays of the same frame, and the orientation arrow's outline is compiled from the
// read path, a bad one refused.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/parameter_table.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "render/display_options.h"
#include "render/drawing_functions.h"
#include "render/specials.h"
#include "render/text_strings.h"
#include "window_test_support.h"

using namespace show_bit;

namespace {

using window_test::gui_wanted;
using window_test::open_view_window_once;

GLint stack_depth(GLenum which) {
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
}

struct SpecialsWindow : ::testing::Test {
    void SetUp() override {
        if (!window_test::prepare_view_window()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        ASSERT_TRUE(select_drawing_function("normal"));
        make_window_current(kViewWindow);
        store_test::run("delete all");
        store_test::run("unknot 30 4");
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        render::show_mask = 0;
        store_test::run("delete all");
        core::graphics_on = 0;
    }
};

TEST_F(SpecialsWindow, DrawersLeaveTheStacksAndRecordNoError) {
    const GLint modelview = stack_depth(GL_MODELVIEW_STACK_DEPTH);
    const GLint projection = stack_depth(GL_PROJECTION_STACK_DEPTH);
    const GLint attributes = stack_depth(GL_ATTRIB_STACK_DEPTH);
    void (*const drawers[])() = {draw_axes,
                                 draw_grid,
                                 draw_labels,
                                 draw_backdrop,
                                 draw_orientation_arrows,
                                 draw_tangle_holder_marker,
                                 draw_background_layer,
                                 draw_clip_plane_outline};
    for (auto drawer : drawers) {
        drawer();
        EXPECT_EQ(stack_depth(GL_MODELVIEW_STACK_DEPTH), modelview);
        EXPECT_EQ(stack_depth(GL_PROJECTION_STACK_DEPTH), projection);
        EXPECT_EQ(stack_depth(GL_ATTRIB_STACK_DEPTH), attributes);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
    prm::grmajor = 0;
    draw_square_grid(0xffffffff, 0xff000000, prm::grmajor, 5, 10);
    draw_square_grid(0xffffffff, 0xff000000, -3, 5, 10);
    prm::grmajor = 4;
    prm::grmode = 3;
    draw_grid();
    prm::grmode = 1;
    prm::label_mode = 3;
    draw_labels();
    prm::label_mode = 2;
    draw_labels();
    prm::label_mode = 0;
    EXPECT_EQ(stack_depth(GL_MODELVIEW_STACK_DEPTH), modelview);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Every element at once, as a frame draws them: the overlays end with the lighting
// group the specials saved.
TEST_F(SpecialsWindow, TheOverlaysRestoreWhatTheSpecialsSaved) {
    const GLint attributes = stack_depth(GL_ATTRIB_STACK_DEPTH);
    const GLint modelview = stack_depth(GL_MODELVIEW_STACK_DEPTH);
    glEnable(GL_LIGHTING);
    render::show_mask = 0x7fffffff & ~kShowSkybox;
    draw_specials();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(stack_depth(GL_ATTRIB_STACK_DEPTH), attributes + 1);
    draw_overlays();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(stack_depth(GL_ATTRIB_STACK_DEPTH), attributes);
    EXPECT_EQ(stack_depth(GL_MODELVIEW_STACK_DEPTH), modelview);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    // nothing shown: neither saves nor restores
    render::show_mask = 0;
    draw_specials();
    draw_overlays();
    EXPECT_EQ(stack_depth(GL_ATTRIB_STACK_DEPTH), attributes);
}

TEST_F(SpecialsWindow, TheArrowOutlineComesFromTheReadPath) {
    const char* home = std::getenv("PLEXORUM_HOME");
    ASSERT_NE(home, nullptr);
    const std::vector<std::string> saved_path = core::read_path;
    core::read_path = {".", std::string(home) + "/utilities"};
    if (render::shape_list) glDeleteLists(render::shape_list, 1);
    render::shape_list = 0;
    load_vertex_list_shape("orientation_arrow.txt");
    EXPECT_NE(render::shape_list, 0u);
    EXPECT_TRUE(glIsList(render::shape_list));
    // a missing file leaves the list as it is
    const unsigned int kept = render::shape_list;
    load_vertex_list_shape("no_such_outline.txt");
    EXPECT_EQ(render::shape_list, kept);
    // too few vertices: reported, no shape
    FILE* f = std::fopen("two_vertices.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1 2 3\n4 5 6\n", f);
    std::fclose(f);
    EXPECT_EQ(store_test::output_of([] { load_vertex_list_shape("two_vertices.txt"); }),
              " *** bad number of vertices (2)!\n");
    EXPECT_EQ(render::shape_list, 0u);
    std::remove("two_vertices.txt");
    core::read_path = saved_path;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

}  // namespace
