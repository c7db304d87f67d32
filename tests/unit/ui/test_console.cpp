// The console ring of the command window: rows, wrapping, backspace, tab, column mode,
// the input line, and the terminal as the console before the window exists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console_test_support.h"
#include "core/output.h"

namespace {

using console_test::rows_from;

struct Console : console_test::HeadlessCommandWindow {};

TEST_F(Console, NewlineLeavesTheLineAboveAnEmptyCurrentRow) {
    console_print("abc\n");
    EXPECT_STREQ(console_row_text(1), "abc");
    EXPECT_STREQ(console_row_text(0), "");
    EXPECT_EQ(console_column(), 0);
    // one text may hold several lines, and a line may come in pieces
    console_print("de");
    console_print("f\ng\n");
    EXPECT_EQ(rows_from(3), "abc\ndef\ng\n\n");
}

TEST_F(Console, LongLinesWrapAfter128Characters) {
    const std::string line(300, 'x');
    // the print routine refuses texts of 399 characters or more; the console has no limit
    console_print(line.c_str());
    EXPECT_EQ(std::strlen(console_row_text(2)), 128u);
    EXPECT_EQ(std::strlen(console_row_text(1)), 128u);
    EXPECT_EQ(std::strlen(console_row_text(0)), 44u);
    EXPECT_EQ(console_column(), 44);
    // exactly 128 characters fill a row without wrapping; the next one wraps
    clear_console();
    console_print(std::string(128, 'y').c_str());
    EXPECT_EQ(std::strlen(console_row_text(0)), 128u);
    console_print("z");
    EXPECT_STREQ(console_row_text(0), "z");
}

TEST_F(Console, BackspaceAndDeleteOnlyMoveTheColumnBack) {
    // nothing goes back before column 0; the end of a text terminates the row where
    // the column stands
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"ab\b\bxy", "xy"}, {"ab\x7f\x7fxy", "xy"}, {"abc\bX", "abX"}, {"\b\ba", "a"}, {"abcd\b\b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clear_console();
        console_print(c.text);
        EXPECT_STREQ(console_row_text(0), c.shown);
    }
}

TEST_F(Console, TabIsNotStored) {
    console_print("ab\tc\n");
    EXPECT_STREQ(console_row_text(1), "abc");
}

TEST_F(Console, ColumnModePacksEntriesIntoColumnsOfThirty) {
    ui::console_column_mode = 1;
    for (const char* entry : {"a\n", "b\n", "c\n", "d\n"}) console_print(entry);
    // the newline after the entry at column 90 only pads to column 98
    EXPECT_EQ(console_column(), 98);
    console_print("e\n");
    EXPECT_EQ(console_column(), 0);
    std::string row = console_row_text(1);
    ASSERT_EQ(row.size(), 99u);
    EXPECT_EQ(row[0], 'a');
    EXPECT_EQ(row[30], 'b');
    EXPECT_EQ(row[60], 'c');
    EXPECT_EQ(row[90], 'd');
    EXPECT_EQ(row[98], 'e');
    EXPECT_EQ(row.substr(1, 29), std::string(29, ' '));
    EXPECT_EQ(row.substr(91, 7), std::string(7, ' '));
    EXPECT_STREQ(console_row_text(0), "");

    // an entry at column 90 that reaches column 98 ends the row with its own newline
    clear_console();
    console_print("a\nb\nc\n12345678\nnext\n");
    EXPECT_EQ(std::string(console_row_text(1)).substr(90), "12345678");
    EXPECT_EQ(std::string(console_row_text(0)), "next" + std::string(26, ' '));
    // an entry that ends on a column boundary pads nothing
    clear_console();
    console_print(std::string(30, 'w').c_str());
    console_print("\nx\n");
    EXPECT_EQ(std::string(console_row_text(0)), std::string(30, 'w') + "x" + std::string(29, ' '));
}

TEST_F(Console, TheFiftyEighthLineReusesTheRowOfTheFirst) {
    for (int n = 1; n <= 58; n++) console_print(("line " + std::to_string(n) + "\n").c_str());
    EXPECT_STREQ(console_row_text(1), "line 58");
    EXPECT_STREQ(console_row_text(56), "line 3");
    for (int k = 0; k < kConsoleRows; k++) {
        EXPECT_STRNE(console_row_text(k), "line 1");
        EXPECT_STRNE(console_row_text(k), "line 2");
    }
}

TEST_F(Console, InputLineShowsThePromptAndPlacesTheCursor) {
    console_print("earlier\n");
    show_console_input_line("torus 2 3", 5);
    EXPECT_STREQ(console_row_text(0), "Plexorum> torus 2 3");
    EXPECT_STREQ(console_row_text(1), "earlier");
    EXPECT_EQ(console_cursor_column(), 10 + 5 + 1);
    // the next printed line starts at the row's beginning, over the input line
    console_print("Plexorum> torus 2 3\n");
    EXPECT_STREQ(console_row_text(1), "Plexorum> torus 2 3");
}

TEST_F(Console, TextGoesToTheTerminalWhileTheWindowIsNotThere) {
    for (int open : {0, 1}) {
        SCOPED_TRACE(open);
        clear_console();
        ui::window_table[kCommandWindow].open = open;
        testing::internal::CaptureStdout();
        console_print("to the terminal\n");
        // the printing road of the program: with graphics every text reaches console_print
        print_output_text("printed\n");
        const std::string out = testing::internal::GetCapturedStdout();
        if (open) {
            EXPECT_EQ(out, "");
            EXPECT_EQ(rows_from(2), "to the terminal\nprinted\n\n");
        } else {
            EXPECT_EQ(out, "to the terminal\nprinted\n");
            EXPECT_EQ(rows_from(0), "\n");
        }
    }
    // the exhibit mode takes the console out: the window stays but takes no text
    ui::window_table[kCommandWindow].open = 1;
    ui::console_active = 0;
    testing::internal::CaptureStdout();
    console_print("shown outside\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown outside\n");
    ui::console_active = 1;
}

}  // namespace
