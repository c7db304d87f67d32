// The control panel in a real window: its objects are drawn in the panel colours at
// their places, a disabled one in the ghost colour, without GL errors. These tests need
// a display; they run only when PLEXORUM_GUI_UNIT is set (tests/gui/panel_window.sh
// runs them under Xvfb) and are skipped otherwise.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/window_test_support.h"
#include "ui/panel.h"

namespace {

constexpr unsigned kWindowTestPage = 1u << 26;

struct PanelWindow : ::testing::Test {
    void SetUp() override {
        if (!window_test::prepare_view_window()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        if (!ui::window_table[kPanelWindow].open) open_control_panel_window(843);
        ASSERT_TRUE(ui::window_table[kPanelWindow].open);
        make_window_current(kPanelWindow);
        glutMainLoopEvent();  // the first reshape sets the units per pixel
        make_window_current(kPanelWindow);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    // The colour at a panel point of the back buffer, as 0xRRGGBB.
    static unsigned int pixel_at(double x, double y) {
        const WindowRecord& w = ui::window_table[kPanelWindow];
        unsigned char rgb[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels((int)(x / w.units_per_pixel_x), (int)(y / w.units_per_pixel_y), 1, 1, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb);
        return (unsigned)rgb[0] << 16 | (unsigned)rgb[1] << 8 | rgb[2];
    }
    // How many pixels of the colour the panel rectangle holds.
    static int count_in(double x, double y, double width, double height, unsigned int colour) {
        const WindowRecord& w = ui::window_table[kPanelWindow];
        const int x0 = (int)(x / w.units_per_pixel_x), y0 = (int)(y / w.units_per_pixel_y);
        const int nx = (int)(width / w.units_per_pixel_x), ny = (int)(height / w.units_per_pixel_y);
        std::vector<unsigned char> rgb(3 * nx * ny);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, nx, ny, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int n = 0;
        for (int i = 0; i < nx * ny; i++)
            if (((unsigned)rgb[3 * i] << 16 | (unsigned)rgb[3 * i + 1] << 8 | rgb[3 * i + 2]) == colour) n++;
        return n;
    }
};

// On a 1280 x 1024 screen the panel is 428 x 825 pixels, 160 x 308.41 units.
TEST_F(PanelWindow, SizeAndUnitsOnTheScreen) {
    const WindowRecord& w = ui::window_table[kPanelWindow];
    EXPECT_EQ(w.width, 428);
    EXPECT_EQ(w.height, 825);
    EXPECT_EQ(w.x, 843);
    EXPECT_EQ(w.y, 15);
    EXPECT_NEAR(w.ortho_max_x, 160, 1e-9);
    EXPECT_NEAR(w.ortho_max_y, 308.41, 0.01);
    EXPECT_NEAR(w.units_per_pixel_x, 160.0 / 428, 1e-12);
    EXPECT_STREQ(w.name, "cpanel");
}

TEST_F(PanelWindow, ObjectsDrawInThePanelColours) {
    static double value = 0.5;
    static int choice = 1;
    PanelObject* s = add_panel_slider(kSliderHorizontal | kSliderLinear, &value, nullptr, " value", nullptr,
                                      kWindowTestPage, 4, 100, 10, 152, 0, 1);
    new_panel_button(nullptr, nullptr, 0, "go", nullptr, ui::panel_button_colour, 10, 200, 30, 10, 0,
                     kWindowTestPage);
    PanelObject* off = new_panel_button(nullptr, nullptr, 0, "off", nullptr, ui::panel_button_colour, 60, 200,
                                        30, 10, 0, kWindowTestPage);
    off->enabled = 0;
    add_panel_radio(0, &choice, "one", kWindowTestPage, 10, 150, 30, 10);
    show_panel_page(kWindowTestPage, 1);

    const uint32_t bg = ui::panel_colours.bgcolour;
    glClearColor((bg & 0xff) / 255.0f, ((bg >> 8) & 0xff) / 255.0f, ((bg >> 16) & 0xff) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    draw_panel_objects();
    glFinish();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    const PanelSlider* k = s->slider;
    EXPECT_EQ(pixel_at(k->knob_x + 4, k->knob_y + 4), 0x0077bbu);  // sbutton
    EXPECT_EQ(pixel_at(12, 202), 0x998877u);                       // the default button colour
    EXPECT_EQ(pixel_at(62, 202), 0x777777u);                       // ghost
    EXPECT_EQ(pixel_at(15, 155), 0xff9900u);                       // the chosen item's fill
    EXPECT_EQ(pixel_at(100, 50), 0x000033u);                       // background
    EXPECT_GT(count_in(k->value_x, k->value_y, k->value_width, k->value_height, 0xee8800), 5) << "value text";
    EXPECT_GT(count_in(k->label_x, k->label_y, k->label_width, k->label_height, 0xff9900), 5) << "label";
    EXPECT_GT(count_in(10, 200, 30, 10, 0x000000), 3) << "button text in lowlab";
    EXPECT_GT(count_in(k->x, k->y - 0.5, 152, 1, 0xcc3300), 20) << "slider outline";
    glEnable(GL_CULL_FACE);
    show_panel_page(1, 1);
}

// The value box of a slider being edited shows a white outline and the typed text in
// black; while the mouse is off every colour but the value text is drawn at half
// intensity.
TEST_F(PanelWindow, ValueEntryBoxAndTheDimmedPanel) {
    static double value = 0.25;
    PanelObject* s = add_panel_slider(kSliderHorizontal | kSliderLinear, &value, nullptr, " entry", nullptr,
                                      kWindowTestPage, 4, 60, 10, 152, 0, 1);
    PanelObject* b = new_panel_button(nullptr, nullptr, 0, "go", nullptr, ui::panel_button_colour, 10, 20, 30,
                                      10, 0, kWindowTestPage);
    show_panel_page(kWindowTestPage, 1);
    auto draw = [] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        draw_panel_objects();
        glFinish();
        glEnable(GL_CULL_FACE);
    };
    const PanelSlider* k = s->slider;
    start_slider_value_entry(s);
    draw();
    EXPECT_GT(count_in(k->value_x - 0.5, k->value_y - 0.5, k->value_width + 1, 1, 0xffffff), 20) << "outline";
    EXPECT_GT(count_in(k->value_x, k->value_y, k->value_width, k->value_height, 0x000000), 5) << "typed text";
    EXPECT_EQ(count_in(k->value_x, k->value_y, k->value_width, k->value_height, 0xee8800), 0);
    control_panel_keyboard(27, 0, 0);

    ui::panel_mouse_active = 0;
    draw();
    ui::panel_mouse_active = 1;
    EXPECT_EQ(pixel_at(12, 22), 0x4c443bu);  // 0x998877 halved
    EXPECT_GT(count_in(k->value_x, k->value_y, k->value_width, k->value_height, 0xee8800), 5) << "value text";
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    (void)b;
    show_panel_page(1, 1);
}

}  // namespace
