// The texture commands without a GL context (graphics on, no view window): the
// checkerboard, the repeat counts of the components, the image files by their endings,
// the option words and their refusals, and the `teximage' canvas with its file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "physics/geometry.h"
#include "render/image_readers.h"
#include "render/textures.h"
#include "temp_folder.h"

namespace {

using store_test::run;

// Commands here read and write files by bare name, so each test works in its own folder. Graphics
// are switched on without a window, which lets the commands run past their graphics check.
struct Textures : ::testing::Test {
    TempFolder folder{"pxtextures"};
    // This initialiser and the next run when the fixture is constructed, before SetUp changes the
    // folder and the read path, so they hold the values to restore.
    std::filesystem::path saved_folder = std::filesystem::current_path();
    std::vector<std::string> saved_read_path = core::read_path;
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        set_pixel_shifts_for_host();
        std::filesystem::current_path(folder.path());
        // With "." as the only entry, image names are looked up in the temporary folder and can't
        // match a file elsewhere.
        core::read_path = {"."};
        core::graphics_on = 1;
        prm::verbose = 0;
        render::texture_image = TextureCanvas{};
        render::texture_coordinate_mode = kTextureSphereMap;
    }
    void TearDown() override {
        core::graphics_on = 0;
        clear_pending_texture();
        render::texture_image = TextureCanvas{};
        render::texture_on = 0;
        core::read_path = saved_read_path;
        // The process must leave the temporary folder here, before the member that owns it is
        // destroyed.
        std::filesystem::current_path(saved_folder);
        store_test::fresh_store();
    }
    // Binary mode keeps each byte as given, and the stream closes at the end of the statement, so
    // the file is complete when a command reads it.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder.file(name), std::ios::binary) << bytes;
    }
};

TEST_F(Textures, CheckerboardSizesAndSquares) {
    // the printed size is the uploaded image's
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"texture checker", "128 128\n"},
        {"texture checker 64", "64 64\n"},
        {"texture c 64 16", "64 16\n"},
        {"texture checker 0 10", " *** Values of 0 for width and/or 10 for height are absurd.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.printed) << c.line;

    // The image is made by a direct call, not by a command, so that its pixels can be examined
    // while still pending.
    ASSERT_TRUE(make_checkerboard_texture(64, 16));
    const PendingTexture& p = render::pending_texture_image;
    ASSERT_NE(p.pixels, nullptr);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 16);
    int white = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 64; x++) {
            // Pixels are three bytes each, stored row after row with no padding: pixel (1, 2)
            // starts at byte 3 * (2 * 64 + 1) = 387.
            const unsigned char* px = p.pixels + 3 * (y * 64 + x);
            // Bit 3 of x ^ y changes every 8 pixels in either direction, giving squares of 8: (8,
            // 0) is white, and (8, 8) is black again.
            const int expected = ((x ^ y) & 8) ? 255 : 0;
            ASSERT_EQ(px[0], expected) << x << "," << y;
            ASSERT_EQ(px[2], expected) << x << "," << y;
            // The middle byte is checked through this count, which must come to half of the 1024
            // pixels.
            white += px[1] == 255;
        }
    EXPECT_EQ(white, 64 * 16 / 2);
    // a refused size leaves the pending image alone
    store_test::output_of([] {
        // A width of 8193 is too large and a height of 0 too small. Both report an error, which is
        // captured here to keep the test's output clear.
        EXPECT_FALSE(make_checkerboard_texture(8193, 1));
        EXPECT_FALSE(make_checkerboard_texture(1, 0));
    });
    EXPECT_EQ(render::pending_texture_image.width, 64);
    EXPECT_NE(render::pending_texture_image.pixels, nullptr);
}

TEST_F(Textures, RepeatsAlongComeFromTheFirstComponentInTubeMode) {
    store_test::add_component(store_test::circle(8, 3.0), true);
    store_test::add_component(store_test::circle(24, 9.0), true);
    // The count along is the component's length divided by the tube's circumference, times the
    // count around, rounded. This keeps the texture's proportions on the tube.
    auto expected_along = [](int c, int u) {
        double ratio, average, total;
        component_edge_length_stats(false, c, ratio, average, total);
        return std::round(total / (2 * M_PI * prm::cyl_rad) * u);
    };
    const double first = expected_along(0, 4), second = expected_along(1, 4);
    // The two circles must give different counts, or the checks below couldn't tell whose length
    // was used.
    ASSERT_NE(first, second);

    // An along count of 0 asks for a computed one, here with 4 around. Both components receive the
    // count of component 0, despite the second one's greater length.
    run("texture repeat 4 0");
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(model::component_table[c].texture_repeat_around, 4) << c;
        EXPECT_EQ(model::component_table[c].texture_repeat_along, first) << c;
    }
    // modes 0 and 1 give each component its own; mode 0 always 4 around
    set_texture_repeats(7, 3, 0);
    // The arguments 7 and 3 are ignored in mode 0: around is 4, and along is computed with that 4
    // and each component's own length.
    EXPECT_EQ(model::component_table[0].texture_repeat_around, 4);
    EXPECT_EQ(model::component_table[0].texture_repeat_along, first);
    EXPECT_EQ(model::component_table[1].texture_repeat_along, second);
    // -1 around is nsegments, -1 along the beads times ncurve; 0 around is 4
    set_texture_repeats(-1, -1, 2);
    EXPECT_EQ(model::component_table[1].texture_repeat_around, prm::nsegments);
    // The beads are those of the whole link, 8 + 24 = 32, not just the 24 of component 1.
    EXPECT_EQ(model::component_table[1].texture_repeat_along, 32.0 * prm::ncurve);
    set_texture_repeats(0, 5, 2);
    EXPECT_EQ(model::component_table[0].texture_repeat_around, 4);
    // A positive along count is taken as given, with no computation from the length.
    EXPECT_EQ(model::component_table[0].texture_repeat_along, 5);
}

TEST_F(Textures, ImageFilesByTheirEndings) {
    // The length 17 is 11 header bytes plus two pixels of three bytes.
    write("picture.ppm", std::string("P6\n2 1\n255\n\x10\x20\x30\x40\x50\x60", 17));
    write("grey.pam",
          std::string("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n") +
              std::string("\1\2\3\x80", 4));
    // the name without its ending gets ".ppm"
    ASSERT_TRUE(load_texture_image("picture"));
    EXPECT_EQ(render::pending_texture_alpha, 0);
    EXPECT_EQ(render::pending_texture_image.width, 2);
    // Without alpha a pixel takes three bytes, so index 3 is the red byte of the second pixel.
    EXPECT_EQ(render::pending_texture_image.pixels[3], 0x40);
    // a PAM keeps its alpha, times the factor
    render::texture_alpha_factor = 0.5;
    ASSERT_TRUE(load_texture_image("grey.pam"));
    // The factor is a global that the fixture doesn't restore, so it is put back as soon as the
    // load is done.
    render::texture_alpha_factor = 1.0;
    EXPECT_EQ(render::pending_texture_alpha, 1);
    EXPECT_EQ(render::pending_texture_image.pixels[0], 1);
    // The alpha byte 0x80 is 128, and 128 * 0.5 = 64. The colour bytes are not scaled, so the
    // first stays 1.
    EXPECT_EQ(render::pending_texture_image.pixels[3], 64);
    // a missing file leaves nothing pending (the reader reports it)
    std::string printed = store_test::output_of([] { EXPECT_FALSE(load_texture_image("absent.pix")); });
    EXPECT_NE(printed.find("absent.pix"), std::string::npos) << printed;
    // The PAM loaded before was still pending, so a failed load has to drop it and its alpha mark
    // as well.
    EXPECT_EQ(render::pending_texture_image.pixels, nullptr);
    EXPECT_EQ(render::pending_texture_alpha, 0);

    // a mode and a file: the mode is set and the file loaded (and uploaded)
    EXPECT_EQ(run("texture normal picture"), "2 1\n");
    EXPECT_EQ(render::texture_coordinate_mode, kTextureTubeCoordinates);
    EXPECT_EQ(run("texture environment picture.ppm"), "2 1\n");
    EXPECT_EQ(render::texture_coordinate_mode, kTextureSphereMap);
    // The mode word is checked before the file is touched: no size is printed, and the mode from
    // the previous command stays.
    EXPECT_EQ(run("texture bogus picture"),
              " *** unknown texture mode `bogus'\nchoose from: environment normal eye object\n");
    EXPECT_EQ(render::texture_coordinate_mode, kTextureSphereMap);
}

TEST_F(Textures, OptionWordsAndRefusals) {
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"texture x y z", " *** inappropriate use of `texture' command!\n"},
        {"texture", " *** inappropriate use of `texture' command!\n"},
        {"texture mode e", ""},
        {"texture mode sideways",
         " *** unknown texture mode `sideways'\nchoose from: environment normal eye object\n"},
        {"texture appmode d", ""},
        {"texture appmode x",
         " *** unknown texture application mode `x'\nchoose from: decal modulate blend replace\n"},
        {"texture write", "Will save PPM file.\n"},
        {"texture write", "Will not save PPM file.\n"},
        {"texture on", ""},
        {"texture alpha 0.25", ""},
    };
    // The lines share state, so their order matters: the same `texture write` turns saving on and
    // then off again, and the checks after the loop read what the accepted lines left behind.
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.printed) << c.line;
    // "d" was enough to choose decal, and the refused "x" after it didn't change the choice.
    EXPECT_EQ(render::texture_env_mode, (float)0x2101);  // GL_DECAL
    EXPECT_EQ(render::texture_on, 1);
    EXPECT_EQ(render::texture_alpha_factor, 0.25);
    run("texture mode eye");
    EXPECT_EQ(render::texture_coordinate_mode, kTextureEyeLinear);
    // Reset has to undo three earlier settings: the texture being on, the eye coordinates and the
    // decal mode.
    run("texture reset");
    EXPECT_EQ(render::texture_on, 0);
    EXPECT_EQ(render::texture_coordinate_mode, kTextureSphereMap);
    EXPECT_EQ(render::texture_env_mode, (float)0x2100);  // GL_MODULATE
    render::texture_alpha_factor = 1.0;
    // without graphics nothing happens
    core::graphics_on = 0;
    // The same line printed a complaint above. Now it is silent, so graphics are checked before
    // the words are.
    EXPECT_EQ(run("texture x y z"), "");
    EXPECT_EQ(run("teximage new 8 8"), "");
    EXPECT_EQ(render::texture_image.width, 0);
}

TEST_F(Textures, TheCanvasPaintsRowsAndWritesThemBottomRowFirst) {
    // Four pixels are too few in either direction, while a width of 5 is accepted below. The name
    // "not set" shows that the refusals left the canvas untouched.
    EXPECT_EQ(run("teximage new 4 10"), " *** one or more bad values!\n");
    EXPECT_EQ(run("teximage new 10 4"), " *** one or more bad values!\n");
    EXPECT_EQ(render::texture_image.name, "not set");
    prm::verbose = 3;
    // (verbose 3 also prints each line's time)
    EXPECT_EQ(run("teximage new 5 8").rfind("`texi' texture image set to size 5x8\n", 0), 0u);
    // The row range may be given in either order and includes both ends, so 7 2 paints rows 2 to
    // 7. Searching with rfind from position 0 tests only the start of the output.
    EXPECT_EQ(run("teximage row 7 2 255 0 0").rfind("setting row 2 to 7 to colour (255, 0, 0)\n", 0), 0u);
    prm::verbose = 0;
    EXPECT_EQ(run("teximage row 0 #00f"), "");
    struct Case {
        const char* line;
        const char* printed;
    } refused[] = {
        {"teximage row 9 #f00", " *** a bad value found (9) for row number\n"},
        {"teximage row -1 3 #f00", " *** a bad value found (-1) for row number\n"},
        {"teximage row 2 8 0 255 0", " *** a bad value found (8) for row number\n"},
        {"teximage row 1 0 300 0", " *** a bad value found (300) for a colour byte\n"},
        {"teximage Row 1 #f00", ""},
    };
    // None of these lines may paint anything, including "Row" with its capital, which is passed
    // over silently. The file written below proves it, since row 1 must still be black.
    for (const Case& c : refused) EXPECT_EQ(run(c.line), c.printed) << c.line;

    run("teximage write");
    std::ifstream in(folder.file("a.ppm"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string expected = "P6\n5 8\n255\n";
    // Row 0 comes first in the file: blue, then the unpainted black row 1, then six red rows. The
    // explicit lengths are needed because a plain literal would end at its first zero byte.
    for (int row = 0; row < 8; row++)
        for (int x = 0; x < 5; x++)
            expected += row == 0   ? std::string("\0\0\xff", 3)
                        : row >= 2 ? std::string("\xff\0\0", 3)
                                   : std::string(3, '\0');
    EXPECT_EQ(bytes.str(), expected);

    // apply: the canvas becomes the texture in tube coordinates, once around and along
    store_test::add_component(store_test::circle(8), true);
    // Applying prints the uploaded size. The component added above is there to receive the repeat
    // counts, which become 1 and 1.
    EXPECT_EQ(run("teximage apply"), "5 8\n");
    EXPECT_EQ(render::texture_coordinate_mode, kTextureTubeCoordinates);
    EXPECT_EQ(model::component_table[0].texture_repeat_around, 1);
    EXPECT_EQ(model::component_table[0].texture_repeat_along, 1);
    // a fresh canvas has no rows to apply
    run("teximage new 6 6");
    EXPECT_EQ(run("teximage apply"), "");
}

}  // namespace
