// Automatic component colours: the HSV conversion and when the colouring applies.
#include <gtest/gtest.h>

#include "core/parameters.h"
#include "model/store_test_support.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/materials.h"

using namespace store_test;

namespace {

TEST(HsvToRgb, SectorsGreysAndPackedColour) {
    struct Case {
        double h, s, v, r, g, b;
        unsigned int packed;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0, 0xff0000ffu},          {120, 1, 1, 0, 1, 0, 0xff00ff00u},
        {240, 1, 1, 0, 0, 1, 0xffff0000u},        {-120, 1, 1, 0, 0, 1, 0xffff0000u},  // a negative hue wraps
        {33, 0, 0.5, 0.5, 0.5, 0.5, 0xff7f7f7fu},  // no saturation: grey, channels truncated
        {0, 1, 2, 1, 0, 0, 0xff0000ffu},           // value clamped to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        double r = -1, g = -1, b = -1;
        EXPECT_EQ(hsv_to_rgb(&r, &g, &b, c.h, c.s, c.v), c.packed);
        EXPECT_NEAR(r, c.r, 1e-4);
        EXPECT_NEAR(g, c.g, 1e-4);
        EXPECT_NEAR(b, c.b, 1e-4);
    }
    EXPECT_EQ(hsv_to_rgb(nullptr, nullptr, nullptr, 0, 1, 1), 0xff0000ffu);
}

TEST(AutoColour, HuesFollowHstartAndHincrUnlessOwnColoursAreOn) {
    register_commands_once();
    fresh_store();
    add_component(circle(4), true);
    add_component(circle(4, 1.0, 2.0), true);
    render::knot_drawing_mode = 1;
    prm::hstart = 0;
    prm::hincr = 120;
    auto_colour_components(0);
    EXPECT_NEAR(model::component_table[0].rgb[0], 1, 1e-4);
    EXPECT_NEAR(model::component_table[1].rgb[1], 1, 1e-4);

    // tube layer with its own colours: only forcing recolours
    prm::scmode = 4;
    model::component_table[1].rgb[0] = 0.25;
    auto_colour_components(0);
    EXPECT_EQ(model::component_table[1].rgb[0], 0.25);
    auto_colour_components(1);
    EXPECT_NEAR(model::component_table[1].rgb[0], 0, 1e-4);

    // cylinders with their own colours while the tubes colour automatically
    prm::scmode = 2;
    prm::ccmode = 4;
    render::knot_drawing_mode = 0x12;
    model::component_table[1].rgb[0] = 0.25;
    auto_colour_components(0);
    EXPECT_EQ(model::component_table[1].rgb[0], 0.25);
    render::knot_drawing_mode = 1;
    fresh_store();
}

}  // namespace
