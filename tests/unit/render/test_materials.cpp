// Materials without a display: the sine colour function, the material names, the
// random and shuffled colour settings, the per-component drawing letters of `mode`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/materials.h"
#include "render/stereo.h"

using namespace store_test;

namespace {

// Puts the sine settings back as they are at start.
struct SineColours : ::testing::Test {
    // The settings are globals shared by the whole test program, so they are restored before each
    // test as well as after it.
    void SetUp() override { restore(); }
    void TearDown() override {
        restore();
        render::anaglyph_on = 0;
        // set_colour_mode installs sine_colour_function in this pointer, which restore() does not
        // touch, so it is put back here.
        render::colour_function = hsv_to_rgb;
    }
    static void restore() {
        const double phases[3] = {0, 60, 120};
        for (int c = 0; c < 3; c++) {
            render::colour_phases[c] = phases[c];
            render::colour_frequencies[c] = 1;
            render::colour_amplitudes[c] = 1;
        }
    }
};

// The expected values follow v/2 + s/2 * sin(frequency * hue + phase) per channel, times the
// amplitude and held within 0 to 1. Hue 270 with s 1 and v 0 gives red -0.5 and green -0.25, both
// clamped to 0, and blue sin(390 degrees)/2 = 0.25.
TEST_F(SineColours, ChannelsFollowPhasesFrequenciesAndAmplitudes) {
    const double s60 = std::sin(M_PI / 3), s120 = std::sin(2 * M_PI / 3);
    struct Case {
        const char* what;
        double h, s, v, r, g, b;
    };
    const Case cases[] = {
        {"defaults at hue 0", 0, 1, 1, 0.5, 0.5 + 0.5 * s60, 0.5 + 0.5 * s120},
        {"hue 90", 90, 1, 1, 1, 0.5 + 0.5 * std::sin(150 * M_PI / 180),
         0.5 + 0.5 * std::sin(210 * M_PI / 180)},
        {"negative hue wraps by 7200", -30, 1, 1, 0.25, 0.5 + 0.5 * std::sin(30 * M_PI / 180), 1},
        {"no saturation is grey", 77, 0, 0.6, 0.3, 0.3, 0.3},
        {"value 0 clamps the negative half waves", 270, 1, 0, 0, 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects -1, so an output that is never written fails the check.
        double r = -1, g = -1, b = -1;
        sine_colour_function(&r, &g, &b, c.h, c.s, c.v);
        EXPECT_NEAR(r, c.r, 1e-12);
        EXPECT_NEAR(g, c.g, 1e-12);
        EXPECT_NEAR(b, c.b, 1e-12);
    }
    // packed: alpha at the top, then blue, green and red, each truncated
    const unsigned int packed = sine_colour_function(nullptr, nullptr, nullptr, 0, 1, 1);
    // 255 * 0.933 = 237.9 truncates to 237, and red's 127.5 to 127. Green and blue can share one
    // value because sin 60 and sin 120 degrees are equal.
    const unsigned int channel = (unsigned int)(255 * (0.5 + 0.5 * s60));
    EXPECT_EQ(packed, 0xff000000u | channel << 16 | channel << 8 | 127u);

    // the settings: frequency 2 on red, amplitude above 1 clamps, half amplitude on blue
    render::colour_frequencies[0] = 2;
    // At hue 45 green would reach 3 * 0.983 = 2.95, so only the clamp gives the expected 1.
    render::colour_amplitudes[1] = 3;
    render::colour_amplitudes[2] = 0.5;
    double r, g, b;
    sine_colour_function(&r, &g, &b, 45, 1, 1);
    EXPECT_NEAR(r, 1, 1e-12);  // sin(90 degrees)
    EXPECT_NEAR(g, 1, 1e-12);
    EXPECT_NEAR(b, 0.5 * (0.5 + 0.5 * std::sin(165 * M_PI / 180)), 1e-12);

    // anaglyph stereo: the mean of the three in every channel
    SineColours::restore();
    render::anaglyph_on = 1;
    sine_colour_function(&r, &g, &b, 0, 1, 1);
    // At hue 0 the channels are 0.5, 0.933 and 0.933, so the mean is about 0.789.
    const double mean = (0.5 + 2 * (0.5 + 0.5 * s60)) / 3;
    EXPECT_NEAR(r, mean, 1e-12);
    EXPECT_NEAR(g, mean, 1e-12);
    EXPECT_NEAR(b, mean, 1e-12);
}

// Mode -1 draws new random settings, while 102 permutes the existing ones.
TEST_F(SineColours, RandomAndShuffledSettingsStayInTheirRanges) {
    set_colour_mode(false, -1, {});
    EXPECT_EQ(render::colour_function, sine_colour_function);
    for (int c = 0; c < 3; c++) {
        SCOPED_TRACE(c);
        EXPECT_GE(render::colour_phases[c], 0);
        EXPECT_LT(render::colour_phases[c], 360);
        EXPECT_GE(render::colour_amplitudes[c], 0);
        EXPECT_LT(render::colour_amplitudes[c], 1);
        EXPECT_GE(render::colour_frequencies[c], 2);
        EXPECT_LE(render::colour_frequencies[c], 5);
        // Frequencies must be whole numbers, otherwise hue 0 and hue 360 would give different
        // colours.
        EXPECT_EQ(render::colour_frequencies[c], std::floor(render::colour_frequencies[c]));
    }
    // a shuffle only moves the values between the channels
    SineColours::restore();
    // restore() makes all amplitudes 1, which would hide a lost or duplicated value, so they are
    // made distinct first.
    render::colour_amplitudes[0] = 0.1, render::colour_amplitudes[1] = 0.2,
    render::colour_amplitudes[2] = 0.3;
    set_colour_mode(false, 102, {});
    double phases[3], amplitudes[3];
    std::copy(render::colour_phases, render::colour_phases + 3, phases);
    std::copy(render::colour_amplitudes, render::colour_amplitudes + 3, amplitudes);
    // Sorting makes the check independent of the order the shuffle chose. Exact comparison works
    // because values are moved, not recalculated.
    std::sort(phases, phases + 3);
    std::sort(amplitudes, amplitudes + 3);
    EXPECT_EQ(phases[0], 0);
    EXPECT_EQ(phases[1], 60);
    EXPECT_EQ(phases[2], 120);
    EXPECT_EQ(amplitudes[0], 0.1);
    EXPECT_EQ(amplitudes[2], 0.3);
}

// Case matters: "smoothtubes" gives 0 but "S" 11, and "cyl" gives 7 but "C" 8.
TEST(MaterialNames, FirstCharacterChoosesTheList) {
    const struct {
        const char* name;
        int index;
    } cases[] = {{"smoothtubes", 0}, {"L", 0},    {"bead", 1}, {"arrow", 2}, {"m", 3},  {"h", 4}, {"4", 5},
                 {"cyl", 7},         {"knot", 7}, {"C", 8},    {"R", 9},     {"S", 11}, {"q", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(material_index(c.name), c.index);
    }
    PrintedText out;
    // -1 is no valid index, so a caller must test for it before using the result on
    // material_table.
    EXPECT_EQ(material_index("xyz"), -1);
    EXPECT_EQ(out.text(), " *** unknown material `xyz', choose from s b c a S C 4 q\n");
}

TEST(MaterialColours, NothingChangesWithoutGraphics) {
    core::graphics_on = 0;
    const Material before = render::material_table[7];
    set_material_rgb("cyl", 1, 0, 0);
    set_material_colour("cyl", "e", 1, 1, 1);
    set_material_hsv("cyl", nullptr, 120);
    // Comparing the whole record also covers the components that the "e" call could reach.
    EXPECT_EQ(std::memcmp(&before, &render::material_table[7], sizeof before), 0);
}

TEST(DrawingModes, ComponentFormsStoreTheFirstSevenLetters) {
    register_commands_once();
    fresh_store();
    for (int k = 0; k < 3; k++) add_component(circle(6, 3.0, k), true);
    // Component 0 gets its own letter so that a write outside the range 1 to 2 shows up.
    std::snprintf(model::component_table[0].draw_modes, kDrawModesSize, "%s", "c");
    // The range may be given backwards: 2 1 is reported and applied as 1 2.
    EXPECT_EQ(run("mode bcsxB1234 2 1"), "1 2\n");
    EXPECT_STREQ(model::component_table[0].draw_modes, "c");
    EXPECT_STREQ(model::component_table[1].draw_modes, "bcsxB12");
    EXPECT_STREQ(model::component_table[2].draw_modes, "bcsxB12");
    EXPECT_EQ(run("mode bs all"), "0 2\n");
    for (int c = 0; c < 3; c++) EXPECT_STREQ(model::component_table[c].draw_modes, "bs");

    // refused ranges change no letters
    run("mode x 3");
    run("mode x -1 1");
    for (int c = 0; c < 3; c++) EXPECT_STREQ(model::component_table[c].draw_modes, "bs");
    fresh_store();
}

TEST(DrawingModes, LettersReplaceAddAndToggle) {
    // Plain letters start from an empty mask, + keeps the old bits and ~ flips them: "+~bs" on
    // 0x11 clears both bits. The letter h wipes what came before it, so "sh" gives 0x800 but "hs"
    // 0x801.
    const struct {
        const char* letters;
        unsigned int before, after;
    } cases[] = {
        {"sc", 0x800, 0x3}, {"+f", 0x3, 0x43},       {"~s", 0x43, 0x42}, {"sh", 0, 0x800},
        {"hs", 0, 0x801},   {"-", 0xffff, 0},        {"+~bs", 0x11, 0},  {"Bb", 0, 0x10},
        {"tz", 0, 0x100},   {"nDS", 0, 0x70000000u}, {"-s", 0x2, 0x1},   {"~h", 0x3, 0x800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        EXPECT_EQ(parse_drawing_mode_letters(c.letters, c.before), c.after);
    }
    char text[16];
    // The text is not a full copy of the mask: f and h have bits that are set here, yet neither
    // letter is written.
    drawing_mode_letters(text, 0xffffffffu);
    EXPECT_STREQ(text, "scbplCDSEq");
}

}  // namespace
