// Lights, GL options, fog and the wire solids in a real view window: the OpenGL state
// each leaves behind. These tests need a display; they run only when PLEXORUM_GUI_UNIT
// is set (tests/gui/lights_window.sh runs them under Xvfb) and are skipped otherwise.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/extras.h"
#include "render/frame.h"
#include "render/lights.h"
#include "render/materials.h"
#include "render/solids.h"
#include "render/textures.h"
#include "ui/windows.h"
#include "window_test_support.h"

namespace {

using window_test::gui_wanted;
using window_test::open_view_window_once;

GLint polygon_mode() {
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], modes[1]);
    return modes[0];
}

GLint shade_model() {
    GLint m = 0;
    glGetIntegerv(GL_SHADE_MODEL, &m);
    return m;
}

void expect_modelview(const GLdouble* expected) {
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++) EXPECT_DOUBLE_EQ(m[i], expected[i]) << i;
}

struct LightsWindow : ::testing::Test {
    void SetUp() override {
        if (!window_test::prepare_view_window()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        reset_lighting();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        set_gl_option("reset", nullptr, 0);
        set_shade_model(nullptr);
        reset_lighting_texture_and_fog();
    }
};

TEST_F(LightsWindow, LightsSwitchAndAnOffLightStaysUntouched) {
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    prm::dirty = 0;
    switch_light(3, 0);
    EXPECT_EQ(prm::dirty, 0);
    const std::string refused =
        store_test::output_of([] { switch_light((int)render::light_records.size(), 1); });
    EXPECT_EQ(refused, " *** Odious value of " + std::to_string(render::light_records.size()) +
                           " for parameter (should be from 0 to " +
                           std::to_string(render::light_records.size() - 1) + ")\n");
    EXPECT_EQ(prm::dirty, 0);
    switch_light(3, 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    EXPECT_EQ(prm::dirty, 1);
    // a record changed while the light shines is applied at once
    render::current_light = 3;
    {
        // light colour 1 0 0 1
        CommandWord words[6] = {"light", "colour", "1", "0", "0", "1"};
        int ints[5] = {0, 1, 0, 0, 1};
        double doubles[5] = {0, 1, 0, 0, 1};
        signed char kinds[5] = {kKindText, kKindInteger, kKindInteger, kKindInteger, kKindInteger};
        light_command_worker(CommandArgs(words, ints, doubles, kinds, 5));
    }
    GLfloat diffuse[4];
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(diffuse[1], 0.0f);
    // `light reset` (as `reset` runs it): only light 0 on, with its defaults
    reset_lighting_texture_and_fog();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(render::light_records[3].diffuse[1], 1.0f);
    render::current_light = 0;
}

TEST_F(LightsWindow, GlopSetsTheStateAndResetRestoresFillAndSmooth) {
    set_gl_option("polygonmode", "lines", 0);
    EXPECT_EQ(polygon_mode(), GL_LINE);
    set_gl_option("polygonmode", "x", 0);
    EXPECT_EQ(polygon_mode(), GL_LINE);
    set_gl_option("p", "points", 0);
    EXPECT_EQ(polygon_mode(), GL_POINT);
    set_gl_option("shademodel", "flat", 0);
    EXPECT_EQ(shade_model(), GL_FLAT);
    set_gl_option("reset", nullptr, 0);
    EXPECT_EQ(polygon_mode(), GL_FILL);
    EXPECT_EQ(shade_model(), GL_SMOOTH);
    // the flat flag outlives `glop reset`: the next smooth request still counts as a change
    EXPECT_EQ(render::flat_shading_on, 1);
    prm::dirty = 0;
    set_shade_model(nullptr);
    EXPECT_EQ(render::flat_shading_on, 0);
    EXPECT_EQ(prm::dirty, 1);
    set_gl_option("backface", "1", 1);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    set_gl_option("backface", "0", 0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(LightsWindow, ResetSwitchesFogAndTexturesOffAndKeepsTheFogSettings) {
    store_test::output_of([] { execute_command_string("fog mode exp2"); });
    store_test::output_of([] { execute_command_string("fog on"); });
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    render::texture_on = 1;
    glEnable(GL_TEXTURE_2D);
    reset_fog_and_light_defaults();
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    store_test::output_of([] { execute_command_string("fog on"); });
    reset_lighting_texture_and_fog();
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(render::texture_on, 0);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_EXP2);
}

TEST_F(LightsWindow, WireSolidsRestoreFillModeAndTheMatrix) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(1, 2, 3);
    GLdouble before[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    for (int which : {0, 1}) {
        draw_wire_solid_at({4, 5, 6}, which, 2.5);
        EXPECT_EQ(polygon_mode(), GL_FILL);
        expect_modelview(before);
    }
    draw_wire_cube_scaled(3);
    EXPECT_EQ(polygon_mode(), GL_FILL);
    expect_modelview(before);
    draw_solids_showcase();
    EXPECT_EQ(polygon_mode(), GL_FILL);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    expect_modelview(before);
    glPopMatrix();
}

// The words of blend, matrgb and mathsv: blend takes any prefix of off or exactly two
// factor words; matrgb two to five words (a fifth is the component letter), mathsv the
// same with S and V 1 when not given.
TEST_F(LightsWindow, BlendAndMaterialWords) {
    store_test::register_commands_once();
    const int index = material_index("cyl");
    const Material saved = render::material_table[index];
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"blend one one", ""},
        {"matrgb cyl", " *** Incorrect number of arguments.\n"},
        {"blend one", " *** needs two parameters\n"},
        {"blend of", ""},
        {"matrgb cyl 1 0 0 d 5", " *** Incorrect number of arguments.\n"},
        {"matrgb cyl 0.5", ""},
        {"matrgb cyl 0 0 1 e", ""},
        {"mathsv cyl", " *** incorrect number of arguments\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(store_test::run(c.line), c.printed);
        if (std::string(c.line) == "blend one one") EXPECT_EQ(render::blending_on, 1);
    }
    EXPECT_EQ(render::blending_on, 0);
    const Material& m = render::material_table[index];
    // one number: red, green 0, blue 0, and the ambient a fifth of it
    EXPECT_FLOAT_EQ(m.diffuse[0], 0.5f);
    EXPECT_FLOAT_EQ(m.diffuse[1], 0.0f);
    EXPECT_FLOAT_EQ(m.ambient[0], 0.1f);
    EXPECT_FLOAT_EQ(m.emission[2], 1.0f);
    store_test::run("mathsv cyl 0 0");  // value 1, saturation 0: white
    EXPECT_FLOAT_EQ(m.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse[2], 1.0f);
    render::material_table[index] = saved;
    compile_material_list(index);
}

}  // namespace
