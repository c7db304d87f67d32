// What the help window shows of a file and how large it opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/help_capture.h"

namespace {

std::vector<std::string> capture(std::string text, bool lua) {
    FILE* f = fmemopen(text.data(), text.size(), "r");
    std::vector<std::string> lines = capture_help_lines(f, lua);
    std::fclose(f);
    return lines;
}

TEST(HelpCapture, PxsAndLuaRules) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        bool lua;
        Lines lines;
    } cases[] = {
        {"one\ntwo\n", false, {"one", "two"}},  // no markers: every line
        {"a\n/* x\nhidden\n*/\nb\n", false, {"a", "b"}},
        {"a\n%`-\nhidden\n%`+\nb\n", false, {"a", "b"}},
        {"print(1)\n", true, {}},  // a .lua file without BEGIN HELP: nothing
        {"x\n  BEGIN HELP \r\nhelp\tline\nEND HELP\ny\n", true, {"help"}},  // cut at the tab
    };
    for (const Case& c : cases) EXPECT_EQ(capture(c.text, c.lua), c.lines) << c.text;
    // a long line goes on as the next line
    const Lines long_line = capture(std::string(300, 'x') + "\n", false);
    ASSERT_EQ(long_line.size(), 2u);
    EXPECT_EQ(long_line[0].size(), (size_t)kHelpLineLength);
}

TEST(HelpCapture, WindowSizes) {
    struct Case {
        int n, w, t, width, height;
    } cases[] = {
        {3, 100, 100, 487, 122},  // few lines: 122 high, at least 487 wide
        {1, 100, 100, 487, 122},
        {20, 600, 100, 610, 294},     // (20 - 3) x 17.31
        {200, 3000, 100, 1270, 914},  // the screen's limits (1280 x 1024)
    };
    for (const Case& c : cases) {
        const HelpWindowSize s = help_window_size(c.n, c.w, c.t, 1280, 1024);
        EXPECT_EQ(s.width, c.width) << c.n;
        EXPECT_EQ(s.height, c.height) << c.n;
    }
}

}  // namespace
