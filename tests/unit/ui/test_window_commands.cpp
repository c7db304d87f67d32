// The window arrangement commands on the fake window system: sizes, places, stacking
// and screens as GLUT would be asked for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "fake_windows.h"
#include "printed_text.h"
#include "temp_folder.h"
#include "ui/screens.h"
#include "ui/window_commands.h"

using namespace fake_windows;
namespace fs = std::filesystem;

namespace {

// Each test starts from the same desk: a command window of 1271x126 at (0, 789) and a view window
// of 826x826 at (0, 15). run gives back what a command printed and place gives a window's geometry
// as text, so the tables below can compare both as strings.
struct WindowCommands : FakeWindows {
    void SetUp() override {
        FakeWindows::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to check for
        // it before opening windows.
        if (IsSkipped()) return;
        open(kCommandWindow, kCommandId, {0, 789, 1271, 126}, "command");
        open(kViewWindow, kViewId, {0, 15, 826, 826}, "view");
        prm::verbose = 1;
        core::root_window_mode = 0;
    }
    std::string run(const char* line) {
        PrintedText out;
        prm::silent = 0;  // plain reports show only then
        execute_command_string(line);
        return out.text();
    }
    std::string place(int id) {
        const WindowGeometry g = geometry(id);
        return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
               std::to_string(g.y);
    }
};

TEST_F(WindowCommands, AspectRatios) {
    // A number after the ratio is a height and one before it a width, and sizes are whole
    // multiples of the reduced ratio. For 16:9 and height 500, 500 / 9 = 55.6 rounds to 56, giving
    // 56 * 16 = 896 by 56 * 9 = 504.
    const struct {
        const char* line;
        const char* printed;
        const char* view;
    } cases[] = {
        {"resize 16:9 500", "resize view window to 896x504 (16:9 aspect ratio)\n", "896x504+0+15"},
        {"resize 800 4:3", "resize view window to 800x600 (4:3 aspect ratio)\n", "800x600+0+15"},
        {"resize 32:18 500", "resize view window to 896x504 (16:9 aspect ratio)\n", "896x504+0+15"},
        // the current height by default
        {"resize 1:1", "resize view window to 826x826 (1:1 aspect ratio)\n", "826x826+0+15"},
        {"resize 21:1 100", " *** uncomfortable with an aspect ratio of 21:1\n", "826x826+0+15"},
        {"resize 3:2 19", " *** one or more absurd values given\n", "826x826+0+15"},
        {"resize 19 3:2", " *** one or more absurd values given\n", "826x826+0+15"},
        {"resize 0:2 100", " *** one or more absurd values given\n", "826x826+0+15"},
        {"resize -3:2 100", " *** one or more absurd values given\n", "826x826+0+15"},
        {"resize a:b 100", " *** one or more absurd values given\n", "826x826+0+15"},
    };
    for (const auto& c : cases) {
        fake.windows[kViewId].geometry = {0, 15, 826, 826};
        EXPECT_EQ(run(c.line), c.printed) << c.line;
        EXPECT_EQ(place(kViewId), c.view) << c.line;
    }
}

TEST_F(WindowCommands, ResizeByName) {
    // One number serves as width and height, a 0 keeps the current width, and places not given
    // stay as they are: 600 400 10 moves x to 10 and leaves y at 15. The name arena means the view
    // window and monitor the command window.
    const struct {
        const char* line;
        const char* view;
        const char* command;
    } cases[] = {
        {"resize view 600", "600x600+0+15", "1271x126+0+789"},
        {"resize view 600 400 10", "600x400+10+10", "1271x126+0+789"},
        {"resize arena 600 400 10 20", "600x400+10+20", "1271x126+0+789"},
        {"resize view 0 400", "826x400+0+15", "1271x126+0+789"},
        {"resize monitor 500 100 3 900", "826x826+0+15", "500x100+3+900"},
        // the three windows that are open, never a slot numbered by the name map's code
        {"resize all 300 200", "300x200+0+15", "300x200+0+789"},
    };
    for (const auto& c : cases) {
        fake.windows[kViewId].geometry = {0, 15, 826, 826};
        fake.windows[kCommandId].geometry = {0, 789, 1271, 126};
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(place(kViewId), c.view) << c.line;
        EXPECT_EQ(place(kCommandId), c.command) << c.line;
        // Resizing another window must leave the view window as the current one, whichever row
        // ran.
        EXPECT_EQ(fake.current, kViewId) << c.line;
    }
    fake.windows[kViewId].geometry = {0, 15, 826, 826};
    // Names are case-sensitive: panel is in the list, yet Panel is refused and the view keeps its
    // size.
    EXPECT_EQ(run("resize Panel 300"),
              "*** no window with name `Panel'\nchoose from: all arena command cpanel monitor panel view\n");
    EXPECT_EQ(place(kViewId), "826x826+0+15");
    // the root window tiles its sub-windows itself
    core::root_window_mode = 1;
    run("resize view 300");
    core::root_window_mode = 0;
    EXPECT_EQ(place(kViewId), "826x826+0+15");
    // nothing without graphics
    core::graphics_on = 0;
    EXPECT_EQ(run("resize 16:9 500"), "");
    core::graphics_on = 1;
    EXPECT_EQ(place(kViewId), "826x826+0+15");
}

TEST_F(WindowCommands, LayoutPresets) {
    // The bottoms line up in this layout: 23 + 979 = 1002 for the view and 614 + 388 = 1002 for
    // the command window, which starts 7 pixels beyond the view's right edge at 983.
    EXPECT_EQ(run("wlayout r"), "");
    EXPECT_EQ(place(kViewId), "979x979+4+23");
    EXPECT_EQ(place(kCommandId), "290x388+990+614");
    EXPECT_EQ(run("wlay s"), "");  // standard, not sstereo
    EXPECT_EQ(place(kViewId), "826x826+4+23");
    EXPECT_EQ(place(kCommandId), "1271x126+4+877");
    EXPECT_EQ(ui::window_table[kViewWindow].x, 4);  // the table follows
    EXPECT_EQ(run("wlayout x"), " *** Unknown option, choose from: standard right left fullscreen compact\n");
    EXPECT_EQ(run("wlayout multi"), " *** Not implemented yet.\n");
    EXPECT_EQ(run("wlayout compact"), "");
    EXPECT_EQ(place(kViewId), "400x400+6+76");
    EXPECT_EQ(place(kCommandId), "611x165+6+499");
}

TEST_F(WindowCommands, Stacking) {
    run("push 2");
    EXPECT_GT(fake.windows[kCommandId].lowered, 0);
    run("pop");
    // all raised, the view window last
    EXPECT_GT(fake.windows[kViewId].raised, fake.windows[kCommandId].raised);
    EXPECT_GT(fake.windows[kCommandId].raised, 0);
    // The clock advances with each restacking, so an unchanged stamp shows that neither pop
    // touched a window.
    const int stamp = fake.stacking_clock;
    run("pop 7");  // not open
    run("pop 12");
    EXPECT_EQ(fake.stacking_clock, stamp);

    EXPECT_EQ(run("window pop"), " *** nothing to pop\n");
    // Pushed sizes come back last in, first out: 826x826 and 500x300 are saved in turn, so the
    // first pop gives 500x300 and the second 826x826.
    run("window push");
    run("resize view 500 300");
    run("window push");
    run("resize view 200 100");
    run("window pop");
    EXPECT_EQ(place(kViewId), "500x300+0+15");
    run("window pop");
    EXPECT_EQ(place(kViewId), "826x826+0+15");
    run("resize view 300");
    run("window pop");  // the stack is empty again
    EXPECT_EQ(place(kViewId), "300x300+0+15");
    EXPECT_EQ(run("window drop"), " *** unknown option `drop'\n");
    // Both words act in one command, and the pop finds what the push just saved; on an empty stack
    // it would have complained.
    EXPECT_EQ(run("window push pop"), "");
}

std::vector<ScreenFrame> two_screens() { return {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}}; }

TEST_F(WindowCommands, Screens) {
    set_screen_lister(two_screens);
    EXPECT_EQ(run("screen"), "0: 1280 x 1024 (5:4, 1.25) at 0, 0\n1: 1920 x 1080 (16:9, 1.78) at 1280, 0\n");
    EXPECT_EQ(run("screens main"), "5x4\n");
    EXPECT_EQ(run("screen 5"), " *** no screen 5 found!\n");
    fake.windows[kViewId].geometry = {10, 15, 826, 826};
    fake.windows[kCommandId].geometry = {20, 789, 1271, 126};
    EXPECT_EQ(run("screen last"), "moving to screen 1 (1920 x 1080 at 1280, 0)\n");
    // The view's old x was 10 and its new one is 1280 + 4 = 1284, a shift of 1274, which takes the
    // command window from 20 to 1294.
    EXPECT_EQ(place(kViewId), "826x826+1284+15");
    EXPECT_EQ(place(kCommandId), "1271x126+1294+789");  // its offset from the view stays
    set_screen_lister(nullptr);
}

TEST_F(WindowCommands, WinfoReportsAndSavesTheLayout) {
    const fs::path saved = fs::current_path();
    const TempFolder own("pxwinfo");
    const fs::path& folder = own.path();
    fs::current_path(folder);
    // Both the write path and the working directory outlast the test, so they are saved here and
    // put back at the end; in between the files land in the temporary folder.
    const auto saved_write_path = core::write_path;
    core::write_path = {"."};
    const std::string report = run("winfo lay");
    EXPECT_NE(report.find("Screen size = (1280, 1024).\n"), std::string::npos) << report;
    EXPECT_NE(report.find("view:  ID = 11, size = (826, 826), orig = (0, 15)"), std::string::npos) << report;
    std::ifstream in(folder / "lay.pxs");
    std::stringstream text;
    text << in.rdbuf();
    // The saved layout is itself a script of resize commands, width and height before x and y, so
    // running it would bring the windows back.
    EXPECT_EQ(text.str(), "resize command 1271 126 0 789\nresize view 826 826 0 15\n");
    EXPECT_EQ(run("winfo screen size.txt"), "1280 1024\n");
    std::ifstream size(folder / "size.txt");
    std::string line;
    std::getline(size, line);
    EXPECT_EQ(line, "1280 1024");
    core::write_path = saved_write_path;
    fs::current_path(saved);
}

TEST_F(WindowCommands, RootModeKeepsTheCommandWindowBelowTheView) {
    // The view is a square with the command window's 126 rows under it. In the small root 737 -
    // 126 = 611 sets its side and the two fill the height; in the large one the side is 790, less
    // than 1000 - 126 = 874, so 84 rows stay free.
    const struct {
        int root_width, root_height;
        WindowRect view, command;
    } cases[] = {
        // a 1366x768 screen: the root window is 1200 x 737
        {1200, 737, {0, 0, 611, 611}, {0, 611, 1200, 126}},
        // a 1920x1080 screen: 1200 x 1000
        {1200, 1000, {0, 0, 790, 790}, {0, 790, 1200, 126}},
    };
    for (const auto& c : cases) {
        ui::window_table[kRootWindow].width = c.root_width;
        ui::window_table[kRootWindow].height = c.root_height;
        const WindowRect v = root_window_layout_rect(0), m = root_window_layout_rect(2);
        EXPECT_EQ(std::vector<int>({v.x, v.y, v.width, v.height}),
                  std::vector<int>({c.view.x, c.view.y, c.view.width, c.view.height}));
        EXPECT_EQ(std::vector<int>({m.x, m.y, m.width, m.height}),
                  std::vector<int>({c.command.x, c.command.y, c.command.width, c.command.height}));
        EXPECT_GE(m.y, v.y + v.height);
        EXPECT_LE(m.y + m.height, c.root_height);
    }
}

}  // namespace
