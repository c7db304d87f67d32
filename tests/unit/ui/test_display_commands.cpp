// The display commands of the windows through the fake window system: the tiles of the
// view window's viewport, the checks of the GL switches, the pixel aspect and the
// command window's fonts.
#include <gtest/gtest.h>

#include <string>

#include "fake_windows.h"
#include "render/camera.h"
#include "ui/console.h"
#include "ui/display_commands.h"

using fake_windows::FakeWindows;

namespace {

// Checks the tile arithmetic on its own first, then runs command lines against windows that exist
// in memory only and compares the printed text and the settings left behind. The commands write to
// globals that later lines read, so the rows of a table depend on their order. Whether a window is
// open, and which one is current, decides which refusal a command gives.
TEST(ViewportTile, CellsRunAlongTheBottomRowFirstAndTheMappingIsComputedIn64Bits) {
    struct Case {
        long long k;
        int multiplier, offset, tiles;
        int x, y;
    } cases[] = {
        {5, 1, 0, 4, 200, 150},           // row 1, column 1 of a 4 x 4 grid
        {5, 2, 1, 4, 600, 300},           // cell 11: row 2, column 3
        {0, 1, 0, 4, 0, 0},               // bottom left
        {-3, 1, 0, 2, 400, 300},          // |K| of a negative cell
        {2, 2147483647, 1, 2, 400, 300},  // 4294967295 mod 4 = 3, no overflow
    };
    for (const Case& c : cases) {
        // The cell is K times the multiplier plus the offset, taken modulo the number of tiles
        // squared. K 5 with multiplier 2 and offset 1 gives 11; in a 4 x 4 grid that is x 3 * 200
        // and y 2 * 150.
        const ViewportRect r = viewport_tile(c.k, c.multiplier, c.offset, c.tiles, 800, 600);
        EXPECT_EQ(r.x, c.x) << c.k << " " << c.multiplier;
        EXPECT_EQ(r.y, c.y) << c.k << " " << c.multiplier;
        EXPECT_EQ(r.width, 800 / c.tiles);
        EXPECT_EQ(r.height, 600 / c.tiles);
    }
}

struct DisplayCommands : FakeWindows {
    void TearDown() override {
        // googletest runs TearDown even after a skip in SetUp, so the settings are reset only if
        // the test ran. The base class does not restore these, and its own TearDown must still
        // follow.
        if (!IsSkipped()) {
            set_pixel_aspect_factors(1, 1);
            ui::viewport_last_tiles = 0;
            ui::viewport_map_multiplier = 1, ui::viewport_map_offset = 0;
            ui::console_style = ConsoleStyle();
        }
        FakeWindows::TearDown();
    }
};

TEST_F(DisplayCommands, RefusalsAndReports) {
    core::graphics_on = 1;
    // The rows run in order and build on each other: "pixaspect 2" is silent, and the bare
    // "pixaspect" after it reports the 2. "wincom font 4" leaves the line step 33 that is read
    // after the loop.
    struct Case {
        const char* line;
        const char* output;
    } cases[] = {
        {"vport tile 3 0", " *** Bad value for number of tiles.\n"},
        {"vport 100 100", " *** Needs more parameters.\n"},
        {"vport map 2 1", "Viewport mapping set to 2 N + 1.\n"},
        {"enable lighting 1", " *** Window not opened.\n"},
        {"enable lighting 10", " *** Bad value for parameter.\n"},
        {"disable lighting -1", " *** Bad value for parameter.\n"},
        {"enable", " *** Needs an argument.\n"},
        {"enable fog", "Unknown option `fog'\n"},
        {"enable blending", ""},
        {"pixaspect 2", ""},
        {"pixaspect", "Current pixel aspect ratio is 2.000000 = 2.000000 / 1.000000, (x / y).\n"},
        {"wincom font 7", "Usage: wincom font WHICH\nwhere WHICH is from 0 to 6\n"},
        {"wincom font 4", "Helvetica 18 9x13 33\n"},
        {"wincom colour", "Usage:\n  wincom colour|color FONT_COLOUR\n"},
        {"wincom size 3 4", ""},
        {"wincom fnt",
         "unknown option `fnt'\nUsage:\n"
         "  wincom title|name arena|control|command|all TITLE\n"
         "  wincom font 4|5|6   (default is 6)\n  wincom colour|color FONT_COLOUR\n"
         "  wincom bgcolour|bgcolor BACKGROUND_COLOUR\n  wincom ccolour|ccolor CURSOR_COLOUR\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(store_test::run(c.line), c.output) << c.line;
    EXPECT_EQ(render::pixel_aspect_horizontal, 2);
    EXPECT_EQ(ui::console_style.line_step, 33);
    // Opening the panel window also makes it current, so the command that was refused above for
    // want of a window now gets as far as the check for the view window.
    open(kPanelWindow, fake_windows::kPanelId, {900, 15, 300, 600}, "control");
    EXPECT_EQ(store_test::run("enable lighting 1"), " *** only supported for View Window\n");
    store_test::run("wincom bgcolour #ff0000");
    // Red sits in the lowest byte of the stored colour, so #ff0000 reads back as 0x0000ff; the
    // mask drops the top byte.
    EXPECT_EQ(ui::console_style.background & 0xffffff, 0x0000ffu);
}

TEST_F(DisplayCommands, QuietWithoutGraphics) {
    core::graphics_on = 0;
    // The first three lines print a message when graphics is on; here each must stay silent.
    for (const char* line : {"vport tile 3 0", "enable", "pixaspect", "wincom", "scissor 10 10"})
        EXPECT_EQ(store_test::run(line), "") << line;
}

}  // namespace
