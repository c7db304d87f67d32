// Shader styles and textures in a real view window: the uniform values each style's
// words give, the program and noise texture that `glsl shader none', `glsl off' and
// `reset' remove, a failed compile that leaves no program, and the textures that
// `texture' and `teximage' upload (canvas row 0 at the bottom). These tests need a
// display; they run only when PLEXORUM_GUI_UNIT is set (tests/gui/glsl_window.sh runs
// them under Xvfb) and are skipped otherwise.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/freeglut.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/frame.h"
#include "render/glsl.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/textures.h"
#include "temp_folder.h"
#include "ui/windows.h"
#include "window_test_support.h"

namespace {

using store_test::run;

using window_test::gui_wanted;
using window_test::open_view_window_once;

std::vector<float> uniform(const char* name, int count) {
    std::vector<float> v((size_t)count, -99.0f);
    const GLint location = glGetUniformLocation(render::glsl_program, name);
    if (location >= 0) glGetUniformfv(render::glsl_program, location, v.data());
    return v;
}

struct GlslWindow : ::testing::Test {
    std::vector<std::string> saved_read_path = core::read_path;
    std::string saved_home = core::installation_folder;
    void SetUp() override {
        if (!window_test::prepare_view_window()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        prm::panic = 0;
        // the home's shader sources
        const char* home = std::getenv("PLEXORUM_HOME");
        core::read_path = {".", std::string(home ? home : "home") + "/utilities"};
        core::installation_folder = home ? home : "home";  // the Lattice style's own script
        ASSERT_TRUE(select_drawing_function("normal"));
        make_window_current(kViewWindow);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        delete_glsl_program();
        core::read_path = saved_read_path;
        core::installation_folder = saved_home;
        prm::verbose = 0;
        core::graphics_on = 0;
    }
};

TEST_F(GlslWindow, StyleWordsGiveTheUniforms) {
    // a palette out of range is palette 0; silhouettes come on
    EXPECT_EQ(run("glsl shader gooch 7"), "");
    ASSERT_NE(render::glsl_program, 0u);
    EXPECT_EQ(uniform("WarmColor", 3), (std::vector<float>{0.6f, 0.6f, 0.0f}));
    EXPECT_EQ(uniform("CoolColor", 3), (std::vector<float>{0.0f, 0.0f, 0.6f}));
    EXPECT_EQ(render::silhouette_on, 1);
    run("glsl shader Gooch 3");
    EXPECT_EQ(uniform("WarmColor", 3), (std::vector<float>{1.0f, 0.0f, 0.0f}));

    run("glsl shader Inferno 0.3");
    EXPECT_EQ(render::silhouette_on, 0);
    EXPECT_FLOAT_EQ(uniform("Scale", 1)[0], 0.3f);
    EXPECT_FLOAT_EQ(uniform("Extent", 1)[0], 0.7f);
    EXPECT_EQ(render::glsl_animate, 1);
    EXPECT_EQ(render::glsl_uniform_kind, 1);
    EXPECT_NE(render::glsl_noise_texture, 0u);

    // col1 without a value keeps the default
    EXPECT_EQ(run("glsl shader fire col2 #f00 col1"), "");
    EXPECT_EQ(uniform("Color1", 3), (std::vector<float>{0.8f, 0.7f, 0.0f}));
    EXPECT_EQ(uniform("Color2", 3), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(uniform("Noise", 1)[0], 0.0f);
    EXPECT_EQ(render::glsl_uniform_kind, 2);
    EXPECT_EQ(render::glsl_animate, 0);
    ASSERT_NE(render::glsl_noise_texture, 0u);
    EXPECT_TRUE(glIsTexture(render::glsl_noise_texture));

    run("glsl brcl 0 1 0");  // the Fire style has no brick colour
    run("glsl shader brick");
    run("glsl brcl 0 1 0");
    EXPECT_EQ(uniform("BrickColor", 3), (std::vector<float>{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Every style draws the tubes and beads of a link with no GL error: its uniforms have
// the types sent, and its sampler takes the noise texture on unit 0.
TEST_F(GlslWindow, EveryStyleDrawsWithoutErrors) {
    store_test::fresh_store();
    core::graphics_on = 1;
    prm::verbose = 0;
    store_test::add_component(store_test::circle(24, 3.0), true);
    store_test::add_component(store_test::circle(12, 2.0, 1.0), true);
    render::knot_drawing_mode = kDrawSmoothTubes | kDrawBeads;
    for (const char* style : {"gooch", "orb", "fire", "inferno", "polkadot", "eroded", "cloud1", "brick",
                              "wood1", "wood2", "toon", "lattice"}) {
        EXPECT_EQ(run(std::string("glsl shader ") + style), "") << style;
        EXPECT_NE(render::glsl_program, 0u) << style;
        // the per-bead values and the offset animation send what the style declares
        set_bead_shader_uniforms(3);
        for (int step = 0; step < 3; step++) advance_shader_offset();
        for (int frame = 0; frame < 2; frame++) view_window_display();
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << style;
    }
    run("glsl off");
    render::knot_drawing_mode = kDrawSmoothTubes;
    store_test::fresh_store();
}

// A style names files of the shaders folder only: a name that would reach a real pair of
// sources through "..", or any other path, is refused and the current program stays.
TEST_F(GlslWindow, AStyleNameNeverLeavesTheShadersFolder) {
    run("glsl shader gooch");
    const GLuint program = render::glsl_program;
    ASSERT_NE(program, 0u);
    for (const char* name : {"../shaders/Gooch", "x/../Gooch", ".Gooch"}) {
        EXPECT_EQ(run(std::string("glsl shader ") + name),
                  std::string(" *** bad shader style name `") + name + "'\n");
        EXPECT_EQ(render::glsl_program, program) << name;
        EXPECT_TRUE(glIsProgram(program)) << name;
    }
    EXPECT_EQ(read_shader_source("../shaders/Gooch", "vert"), nullptr);
    run("glsl off");
}

TEST_F(GlslWindow, NoneOffAndResetRemoveTheProgram) {
    for (const char* removal : {"glsl shader none", "glsl o", "reset"}) {
        run("glsl shader gooch");
        run("glsl shader eroded");
        const GLuint program = render::glsl_program, noise = render::glsl_noise_texture;
        ASSERT_NE(program, 0u) << removal;
        ASSERT_NE(noise, 0u) << removal;
        run("glsl shader gooch");
        EXPECT_FALSE(glIsTexture(noise)) << removal;
        run(removal);
        EXPECT_EQ(render::glsl_program, 0u) << removal;
        EXPECT_EQ(render::glsl_noise_texture, 0u) << removal;
        EXPECT_EQ(render::silhouette_on, 0) << removal;
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0) << removal;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << removal;
    }
}

TEST_F(GlslWindow, AFailedCompileLeavesNoProgram) {
    TempFolder folder{"pxshaders"};
    std::filesystem::create_directory(folder.path() / "shaders");
    std::ofstream(folder.file("shaders/Bad.vert"))
        << "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n";
    std::ofstream(folder.file("shaders/Bad.frag")) << "#version 120\nvoid main() { gl_FragColor = vec4(; }\n";
    std::ofstream(folder.file("shaders/Empty.vert")) << "";
    std::ofstream(folder.file("shaders/Empty.frag")) << "#version 120\nvoid main() {}\n";
    core::read_path.insert(core::read_path.begin(), folder.string());
    run("glsl shader toon");
    ASSERT_NE(render::glsl_program, 0u);
    const std::string printed = run("glsl shader bad");
    EXPECT_EQ(printed.rfind(" *** shader `shaders/Bad.frag' does not compile:\n", 0), 0u) << printed;
    EXPECT_GT(printed.size(), 50u) << "no log: " << printed;
    EXPECT_EQ(render::glsl_program, 0u);
    EXPECT_EQ(render::glsl_vertex_shader, 0u);
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    // an empty source is a missing one
    EXPECT_EQ(run("glsl shader empty"), " *** one or more shaders not found\n");
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(GlslWindow, TexturesUploadWithCanvasRowZeroAtTheBottom) {
    store_test::fresh_store();
    core::graphics_on = 1;
    store_test::add_component(store_test::circle(12), true);
    prm::verbose = 0;
    EXPECT_EQ(run("texture checker 64 16"), "64 16\n");
    const GLuint checker = render::current_texture_id;
    ASSERT_NE(checker, 0u);
    EXPECT_TRUE(glIsTexture(checker));

    run("teximage new 8 8");
    run("teximage row 2 7 255 0 0");
    EXPECT_EQ(run("teximage apply"), "8 8\n");
    EXPECT_FALSE(glIsTexture(checker));
    ASSERT_NE(render::current_texture_id, 0u);
    glBindTexture(GL_TEXTURE_2D, render::current_texture_id);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_EQ(width, 8);
    ASSERT_EQ(height, 8);
    std::vector<unsigned char> texels((size_t)width * 8 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // GL's first row is the bottom one: canvas rows 0 and 1 black, 2 to 7 red
    for (int row = 0; row < 8; row++) EXPECT_EQ(texels[(size_t)row * width * 3], row >= 2 ? 255 : 0) << row;
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);  // tube coordinates repeat

    run("texture on");
    EXPECT_EQ(render::texture_on, 1);
    run("reset");
    EXPECT_EQ(render::texture_on, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    store_test::fresh_store();
}

}  // namespace
