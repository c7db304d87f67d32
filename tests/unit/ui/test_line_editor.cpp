// The command window's line editor and keys, driven through the callbacks GLUT gets for
// the command window, without a display: editing keys, the 99-character limit, recall
// depth, Return, and the key bindings and full-screen report.
#include <gtest/gtest.h>

#include <string>

#include "console_test_support.h"
#include "core/typed_history.h"
#include "model/store_test_support.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"

namespace {

using console_test::rows_from;

constexpr int kUp = 101, kDown = 103, kLeft = 100, kRight = 102;

struct LineEditor : console_test::HeadlessCommandWindow {
    void SetUp() override {
        store_test::register_commands_once();
        HeadlessCommandWindow::SetUp();
        if (IsSkipped()) return;
        clear_line_editor();
        clear_typed_line_history();
    }
    static void key(int k) { command_window_callbacks().keyboard((unsigned char)k, 0, 0); }
    static void special(int k) { command_window_callbacks().special(k, 0, 0); }
    static void type(const std::string& text) {
        for (char c : text) key((unsigned char)c);
    }
    static void run(const std::string& line) {
        type(line);
        key(13);
    }
    static std::string line() { return edit_line_text(); }
};

TEST_F(LineEditor, EditingKeys) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // after typing "abcdef"
        const char* line;
        int cursor;
    } cases[] = {
        {"Control-A then insert", {1, 'X'}, "Xabcdef", 1},
        {"left twice then insert", {203, 203, 'X'}, "abcdXef", 5},
        {"backspace at the end", {8}, "abcde", 5},
        {"delete in the middle", {203, 203, 127}, "abcef", 3},
        {"backspace at position 0", {1, 8}, "abcdef", 0},
        {"Control-D at the cursor", {1, 4, 4}, "cdef", 0},
        {"Control-D at the end", {4}, "abcdef", 6},
        {"Control-K from the cursor", {203, 203, 203, 11}, "abc", 3},
        {"Control-U", {203, 21}, "", 0},
        {"Control-E", {1, 5, 'X'}, "abcdefX", 7},
        {"right stops at the end", {201, 201}, "abcdef", 6},
        {"left stops at the start", {1, 203}, "abcdef", 0},
        {"clipboard keys do nothing", {3, 24, 22}, "abcdef", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_line_editor();
        type("abcdef");
        for (int k : c.keys) key(k);
        EXPECT_EQ(line(), c.line);
        EXPECT_EQ(edit_line_cursor(), c.cursor);
        EXPECT_EQ(std::string(console_row_text(0)), std::string("Plexorum> ") + c.line);
    }
    // the arrow keys of any window edit the same line
    clear_line_editor();
    type("ab");
    special(kLeft);
    type("X");
    special(kRight);
    type("Y");
    EXPECT_EQ(line(), "aXbY");
}

TEST_F(LineEditor, AFullLineTakesNoMoreCharactersAnywhere) {
    const std::string hundred(100, 'k');
    type(hundred);
    EXPECT_EQ(line(), std::string(99, 'k'));
    // inserting in the middle of a full line is refused as well, at every position
    for (int moves : {1, 50, 99}) {
        SCOPED_TRACE(moves);
        key(5);
        for (int m = 0; m < moves; m++) key(203);
        key('X');
        EXPECT_EQ(line(), std::string(99, 'k'));
    }
    // after a deletion there is room for exactly one character again
    key(5);
    key(8);
    key(1);
    type("XY");
    EXPECT_EQ(line(), "X" + std::string(98, 'k'));
}

TEST_F(LineEditor, RecallReachesBackFiftyThreeLines) {
    for (int n = 1; n <= 60; n++) run("% line " + std::to_string(n));
    for (int press = 1; press <= 60; press++) {
        special(kUp);
        const int shown = press <= 53 ? 61 - press : 8;
        ASSERT_EQ(line(), "% line " + std::to_string(shown)) << "after " << press << " presses";
        EXPECT_EQ(edit_line_cursor(), (int)line().size());
    }
    EXPECT_EQ(ui::memory_line_offset, 53);
    // down goes forward again
    special(kDown);
    EXPECT_EQ(line(), "% line 9");
}

TEST_F(LineEditor, DownFromTheNewestRecallClearsTheLine) {
    run("% first");
    run("% second");
    special(kUp);
    special(kUp);
    EXPECT_EQ(line(), "% first");
    special(kDown);
    EXPECT_EQ(line(), "% second");
    special(kDown);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(ui::memory_line_offset, 0);
    // a run line ends the recall
    special(kUp);
    run("");
    EXPECT_EQ(ui::memory_line_offset, 0);
}

TEST_F(LineEditor, ReturnEchoesRunsAndRemembersTheLine) {
    run("echo hello there");
    EXPECT_EQ(rows_from(2), "Plexorum> echo hello there\nhello there\nPlexorum> \n");
    EXPECT_EQ(line(), "");
    EXPECT_EQ(edit_line_cursor(), 0);
    EXPECT_EQ(ui::memory_line, 1);
    ASSERT_EQ(typed_line_history().size(), 1u);
    EXPECT_EQ(typed_line_history().back().line, "echo hello there");
    // the line runs through the interpreter like any other: "!!" repeats it
    run("!!");
    EXPECT_EQ(std::string(console_row_text(1)), "hello there");
}

TEST_F(LineEditor, AnEmptyReturnPrintsThePromptAndStoresNothing) {
    run("% kept");
    const int stored = ui::memory_line;
    key(13);
    EXPECT_EQ(rows_from(2), "Plexorum> % kept\nPlexorum> \nPlexorum> \n");
    EXPECT_EQ(ui::memory_line, stored);
    EXPECT_EQ(typed_line_history().size(), 1u);
    special(kUp);
    EXPECT_EQ(line(), "% kept");
}

TEST_F(LineEditor, BindingsTakeOnlySevenBitKeys) {
    // no bindings: the listing is empty
    testing::internal::CaptureStdout();
    bind_key_or_list_bindings(nullptr);
    EXPECT_EQ(rows_from(0), "\n");
    // a first byte of 128 or more (here the first byte of a UTF-8 letter) is ignored
    bind_key_or_list_bindings("\xc3\xa9", "echo never");
    bind_key_or_list_bindings("q", "echo bound q");
    bind_key_or_list_bindings("w", "");
    clear_console();
    bind_key_or_list_bindings(nullptr);
    EXPECT_EQ(rows_from(2), "q --> echo bound q\nw --> \n\n");
    // releasing a bound key runs its line; other keys do nothing
    clear_console();
    bound_key_up('q', 0, 0);
    bound_key_up('z', 0, 0);
    bound_key_up(0xe9, 0, 0);
    EXPECT_EQ(rows_from(1), "bound q\n\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // without graphics bindkey does nothing at all
    core::graphics_on = 0;
    bind_key_or_list_bindings("r", "echo r");
    core::graphics_on = 1;
    clear_console();
    bind_key_or_list_bindings(nullptr);
    EXPECT_EQ(rows_from(2), "q --> echo bound q\nw --> \n\n");
}

TEST_F(LineEditor, FullscreenReportsOnlyAfterTheWordD) {
    run("fullscreen");
    run("fullscreen");
    EXPECT_EQ(rows_from(2), "Plexorum> fullscreen\nPlexorum> fullscreen\nPlexorum> \n");
    clear_console();
    run("fullscreen d");
    run("full");
    run("full");
    EXPECT_EQ(rows_from(5),
              "Plexorum> fullscreen d\nPlexorum> full\nfullscreen is on\nPlexorum> full\n"
              "fullscreen is off\nPlexorum> \n");
}

}  // namespace
