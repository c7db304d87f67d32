// Screen text strings: the position words of `nstring`, the table filled by `string` and
// `nstring`, the boxes under the mouse, and the mode words of `show`.
#include <gtest/gtest.h>

#include <string>

#include "core/aliases.h"
#include "core/interpreter.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/store_test_support.h"
#include "render/specials.h"
#include "render/text_strings.h"

using namespace store_test;

namespace {

// Each row pairs a position word and a window extent in pixels with the expected pixel and
// alignment, where 1 is left, 2 centred and 3 right. A letter chooses the base and the alignment,
// and the signed number moves away from that base: "m-20" is 600 / 2 - 20 = 280, and "c-10" is 600
// - 10 = 590 with the text centred there.
TEST(StringPosition, ReadsEdgesMiddleAndAlignment) {
    struct Case {
        const char* spec;
        int size;
        int value, alignment;
    } cases[] = {
        {"20", 600, 20, 1},                     // from the left or bottom
        {"-20", 600, 580, 1},                   // from the right or top
        {"+20", 600, 20, 1},                    //
        {"m-20", 600, 280, 1},                  // before the middle
        {"m+20", 600, 320, 1},                  // after it
        {"mc", 600, 300, 2},                    // the middle, centred
        {"m", 401, 200, 1},                     // integer half
        {"r10", 600, 10, 3},                    // right-aligned
        {"c-10", 600, 590, 2},                  //
        {"l", 600, 0, 1},                       //
        {"f20", 600, 20, 1},                    // f is ignored
        {"-", 600, 600, 1},                     // no number: the base alone
        {"", 600, 0, 1},                        //
        {"x20", 600, 0, 1},                     // any other character ends the word
        {"20c", 600, 20, 1},                    // so does the number
        {"m-+5", 600, 305, 1},                  // a sign after m keeps the middle
        {"-+5", 600, 5, 1},                     // a sign without m moves the base
        {"99999999999999", 600, 999999999, 1},  // at most nine digits are read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // Zero is an alignment that no row expects, so a parser that forgets to write the result
        // can't pass with a value left from the row before.
        int alignment = 0;
        EXPECT_EQ(parse_string_position(c.spec, c.size, &alignment), c.value);
        EXPECT_EQ(alignment, c.alignment);
    }
    // The alignment pointer may be null when a caller wants the pixel alone; the r after m then
    // has no effect on the result, which stays at the middle, 300.
    EXPECT_EQ(parse_string_position("mr", 600, nullptr), 300);
}

// A view window of 600 x 400 pixels for the positions of `nstring`.
void window_size(int, int* width, int* height) {
    *width = 600;
    *height = 400;
}

// Text strings, the blank character, the window service and the stereo flag are globals shared by
// all tests in the process, so the fixture sets them before a test and puts them back after it.
class TextStrings : public ::testing::Test {
  protected:
    void SetUp() override {
        register_commands_once();
        fresh_store();
        clear_text_strings();
        render::text_string_blank_char = 0;
        // Only the size callback is filled in and the other members keep their defaults. The fixed
        // 600 x 400 makes the pixel values expected in the tests below exact.
        WindowService service;
        service.size = window_size;
        install_window_service(service);
    }
    // The default service replaces the fixed window size so that later tests don't inherit it. The
    // stereo flag is cleared here because one test turns it on and leaves it on.
    void TearDown() override {
        install_window_service(WindowService{});
        clear_text_strings();
        render::text_string_blank_char = 0;
        core::split_stereo_on = 0;
    }
};

// The number of words after the index decides what `string` does, so the commands run in sequence
// on entry 3 and each check depends on what the earlier lines left there.
TEST_F(TextStrings, StringFillsFlipsAndClears) {
    run("string 3 1 2 3 4 Hello");
    // This is a reference to the table entry, not a copy, so the checks after each later command
    // see what that command changed.
    const TextString& s = render::text_strings[3];
    EXPECT_EQ(s.text, "Hello");
    EXPECT_EQ(s.visible, 1);
    EXPECT_EQ(s.window, 0);
    EXPECT_EQ(s.font, 4);
    EXPECT_DOUBLE_EQ(s.position.x, 1);
    EXPECT_DOUBLE_EQ(s.position.y, 2);
    EXPECT_DOUBLE_EQ(s.position.z, 3);

    // An index alone flips visibility, 1 to 0 and then back to 1, and needs the entry filled by
    // the line above.
    run("string 3");
    EXPECT_EQ(s.visible, 0);
    run("string 3");
    EXPECT_EQ(s.visible, 1);
    // A single word after the index replaces the text.
    run("string 3 Other");
    EXPECT_EQ(s.text, "Other");
    // three words: the text (absent word 6) is emptied, the position stays
    run("string 3 7 8");
    EXPECT_EQ(s.text, "");
    EXPECT_DOUBLE_EQ(s.position.x, 1);
    // four: the position, no font
    run("string 3 5 6 7");
    EXPECT_DOUBLE_EQ(s.position.x, 5);
    EXPECT_EQ(s.font, 4);

    // With no words at all the table is cleared, which shows through the same reference.
    run("string");
    EXPECT_EQ(s.visible, 0);
    EXPECT_EQ(s.text, "");
}

// Entry 2 holds known text, so a refused command that still wrote something would show either
// there or in one of the entries that must stay empty.
TEST_F(TextStrings, BadIndexOrLongTextChangesNothing) {
    run("string 2 1 2 3 4 Kept");
    // The lines cover an index past the end, a negative one, a word that is no number, and the
    // flip form, which must check its index too.
    for (const char* line : {"string 20 9 9 9 9 New", "string -1 New", "string abc", "string 20"}) {
        SCOPED_TRACE(line);
        const std::string out = run(line);
        EXPECT_NE(out.find("Parameter out of bounds."), std::string::npos) << out;
    }
    // The limit is tested from both sides: 199 characters are refused and entry 2 keeps its text,
    // while 198 are stored whole.
    const std::string long_text(199, 'a');
    EXPECT_NE(run("string 2 " + long_text).find("text is too long"), std::string::npos);
    EXPECT_EQ(render::text_strings[2].text, "Kept");
    const std::string longest(198, 'a');
    run("string 2 " + longest);
    EXPECT_EQ(render::text_strings[2].text, longest);
    // A bad index must not be clamped or wrapped into a valid one, so every entry other than 2 has
    // to be empty still.
    for (int i = 0; i < kTextStringCount; i++) {
        if (i == 2) continue;
        EXPECT_EQ(render::text_strings[i].text, "") << i;
    }
}

// Both lines are well formed and would fill entries 3 and 4 in a normal view, so the empty texts
// come from the stereo flag alone.
TEST_F(TextStrings, NothingInSideBySideStereo) {
    core::split_stereo_on = 1;
    run("string 3 1 2 3 4 Hello");
    run("nstring 10 10 text 4");
    EXPECT_EQ(render::text_strings[3].text, "");
    EXPECT_EQ(render::text_strings[4].text, "");
}

TEST_F(TextStrings, NstringPlacesTextsAndButtons) {
    // without graphics the text has no width: the centre is the middle itself
    run("nstring mc 10 centred 3");
    const TextString& plain = render::text_strings[3];
    EXPECT_EQ(plain.text, "centred");
    EXPECT_EQ(plain.window, 1);
    EXPECT_EQ(plain.visible, 1);
    EXPECT_EQ(plain.has_box, 0);
    EXPECT_EQ(render::any_text_string_box, 0);
    // Mouse y 390 is window y 400 - 390 = 10, exactly where the text stands. Nothing is found
    // because a text without a command has no box.
    EXPECT_EQ(find_text_string_at(300, 390), nullptr);

    // a box of 10 pixels around the text at (100, 400 - 50), 20 above it
    const std::string command = "echo a button command of more than thirty-nine characters";
    run("nstring 100 -50 go 4 \"" + command + "\"");
    const TextString& button = render::text_strings[4];
    EXPECT_EQ(button.has_box, 1);
    EXPECT_EQ(render::any_text_string_box, 1);
    EXPECT_EQ(button.command.text, command);
    // Corners run counter-clockwise from the lower left. With a text width of 0, x spans 100 - 10
    // to 100 + 10, and y spans 350 - 10 to 350 + 20.
    const int expected[4][2] = {{90, 340}, {110, 340}, {110, 370}, {90, 370}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(button.box_window_corners[k][0], expected[k][0]) << k;
        EXPECT_EQ(button.box_window_corners[k][1], expected[k][1]) << k;
    }
    // mouse y counts from the top: window y 355 is mouse y 45; strictly inside only
    EXPECT_EQ(find_text_string_at(100, 45), &button);
    // x 90 lies on the left edge, and in the next line mouse y 60 is window y 340, the bottom
    // edge. Points on an edge count as outside.
    EXPECT_EQ(find_text_string_at(90, 45), nullptr);
    EXPECT_EQ(find_text_string_at(100, 60), nullptr);

    // an overlapping box of a higher index wins
    run("nstring 105 -50 on 7 \"echo seven\"");
    // The second box spans x 95 to 115 and the first 90 to 110, so x 100 is in both while x 92 is
    // only in the first.
    EXPECT_EQ(find_text_string_at(100, 45), &render::text_strings[7]);
    EXPECT_EQ(find_text_string_at(92, 45), &button);

    // the blank character becomes spaces; refusals change nothing
    run("nstring blank _");
    run("nstring 10 10 a_b_c 5");
    EXPECT_EQ(render::text_strings[5].text, "a b c");
    EXPECT_NE(run("nstring 10 10 x 20").find("Parameter out of bounds."), std::string::npos);
    EXPECT_NE(run("nstring 10 10 x").find("too few arguments"), std::string::npos);
    run("nstring repos");
    run("nstring 10 10");
    // The refused line names entry 4 and carries another command. Both the old text and the old
    // command must survive, so the length has to be checked before either is stored.
    EXPECT_NE(run("nstring 10 10 " + std::string(199, 'x') + " 4 \"echo other\"").find("text is too long"),
              std::string::npos);
    EXPECT_EQ(render::text_strings[4].command.text, command);
    EXPECT_EQ(render::text_strings[4].text, "go");
    EXPECT_EQ(render::text_strings[5].text, "a b c");

    run("nstring");
    EXPECT_EQ(render::any_text_string_box, 0);
    EXPECT_EQ(find_text_string_at(100, 45), nullptr);
    EXPECT_EQ(render::text_strings[4].command.text, "");
}

// A button keeps the secure mode that was in force when it was stored, and its line runs under
// that mark, not under the mode at the time of the click.
TEST_F(TextStrings, AButtonRunsItsLineWithItsSecureMark) {
    // Aliases left by other tests would make the later checks meaningless, so both names are
    // removed first.
    core::alias_dictionary.remove_prefix("sxa");
    core::alias_dictionary.remove_prefix("sxb");
    run("nstring 100 -50 go 4 \"alias sxa nop\"");
    EXPECT_FALSE(render::text_strings[4].command.secure);
    {
        // Secure mode holds only inside this block. The button of entry 5 is stored under it, with
        // a box from x 190 to 210 that stays clear of entry 4's.
        SecureModeScope stored(true);
        run("nstring 200 -50 go 5 \"alias sxb nop\"");
    }
    EXPECT_TRUE(render::text_strings[5].command.secure);
    EXPECT_TRUE(run_text_string_button_at(100, 45));
    EXPECT_TRUE(core::alias_dictionary.has("sxa"));
    // The result tells whether a button was hit, not whether its line succeeded, so it is true
    // even though the alias is refused.
    const std::string refused = output_of([] { EXPECT_TRUE(run_text_string_button_at(200, 45)); });
    EXPECT_NE(refused.find("not allowed in secure mode"), std::string::npos) << refused;
    EXPECT_FALSE(core::alias_dictionary.has("sxb"));
    // Running a marked line must not leave secure mode switched on for whatever is run next.
    EXPECT_EQ(core::secure_mode, 0);
    // x 150 lies between the two boxes, so no button is hit.
    EXPECT_FALSE(run_text_string_button_at(150, 45));
    core::alias_dictionary.remove_prefix("sxa");
}

// One entry comes from `string` and one from `nstring`, so `reset` has to clear plain texts,
// stored commands and the flag that says a box exists.
TEST_F(TextStrings, ResetEmptiesTheTable) {
    run("string 3 1 2 3 4 Hello");
    run("nstring 100 -50 go 4 \"echo hi\"");
    run("reset");
    EXPECT_EQ(render::text_strings[3].text, "");
    EXPECT_EQ(render::text_strings[3].visible, 0);
    EXPECT_EQ(render::text_strings[4].command.text, "");
    EXPECT_EQ(render::any_text_string_box, 0);
}

// The first table entry that starts with the word wins, so "s" and "sp" mean spin and "sph" is the
// first to pass it by. Words that reach a removed mode return kShowModeRemoved, distinct from the
// 0 for unknown words. The empty word also gives 0, although it is a prefix of everything.
TEST(ShowModes, PrefixesMatchInTableOrder) {
    struct Case {
        const char* word;
        int bit;
    } cases[] = {
        {"s", 0x20000},
        {"spin", 0x20000},
        {"sp", 0x20000},
        {"sph", 0x400},
        {"a", 0x1000},
        {"ax", 0x2},
        {"f", 0x8000},
        {"fr", 0x80000},
        {"fps", 0x80000},
        {"i", 0x100000},
        {"ips", 0x100000},
        {"c", kShowModeRemoved},
        {"co", kShowModeRemoved},
        {"cof", 0x40000},
        {"cp", 0x200000},
        {"cl", 0x4000},
        {"r", 0x20000000},
        {"rog", 0x200},
        {"e", 0x40},
        {"eu", 0x80},
        {"acn", 0x100},
        {"sw", 0x100},
        {"b", 0x800},
        {"bg", 0x2000},
        {"bf", 0x40000000},
        {"vwts", 0},
        {"nosuch", 0},
        {"", 0},
        {"labelsx", 0},
        {"sk", kShowSkybox},
        {"o", 0x8},
        {"t", 0x20},
    };
    for (const Case& c : cases) EXPECT_EQ(show_mode_bit(c.word), c.bit) << c.word;
}

}  // namespace
