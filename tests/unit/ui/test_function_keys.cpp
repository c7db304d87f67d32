// The function-key table of `func`: storing, listing, freezing, init, the ":" and brace
// rules, the echo and its silence, and the key range.
#include <gtest/gtest.h>

#include <string>

#include "core/interpreter.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "ui/function_keys.h"

using namespace ui;

namespace {

// Runs one command line and returns only what that line printed.
std::string printed(const char* line) {
    PrintedText t;
    execute_command_string(line);
    return t.text();
}

struct FunctionKeys : ::testing::Test {
    int saved_graphics = 0;
    void SetUp() override {
        store_test::register_commands_once();
        saved_graphics = core::graphics_on;
        core::graphics_on = 1;
        // `func init` leaves frozen keys as they are, so every slot is thawed first to get a truly
        // empty table.
        for (FunctionKeySlot& k : function_keys) k.frozen = 0;
        execute_command_string("func init");
        func_keys_silent = 0;
    }
    void TearDown() override {
        for (FunctionKeySlot& k : function_keys) k.frozen = 0;
        execute_command_string("func init");
        func_keys_silent = 0;
        core::graphics_on = saved_graphics;
    }
};

TEST_F(FunctionKeys, ControlF2EchoesAndRunsItsLineAndSilenceHidesTheEcho) {
    execute_command_string("func c 2 echo hi");
    // The table holds twelve slots to a modifier group. The unmodified keys start at 0 and the
    // Control keys at 24, so Control-F2 is slot 24 + 1.
    EXPECT_EQ(function_keys[24 + 1].line.text, "echo hi");
    std::string out;
    {
        PrintedText t;
        press_function_key(0, 1, 1);
        out = t.text();
    }
    // rfind with position 0 is a test for a prefix: a newline, the echoed line, then the output of
    // running it.
    EXPECT_EQ(out.rfind("\necho hi\nhi\n", 0), 0u) << out;
    execute_command_string("func silent");
    {
        PrintedText t;
        press_function_key(0, 1, 1);
        out = t.text();
    }
    EXPECT_EQ(out, "hi\n");
}

TEST_F(FunctionKeys, ColonsSeparateCommandsAndBracesBecomeQuotes) {
    execute_command_string("func silent");
    execute_command_string("func 3 echo one: echo {two words}");
    // Braces stand in for quotes inside the command and are stored as quotes. The colon is stored
    // as typed and splits the line when the key is pressed.
    EXPECT_EQ(function_keys[2].line.text, "echo one: echo \"two words\"");
    PrintedText t;
    // The last argument counts keys from zero, so 2 is F3.
    press_function_key(0, 0, 2);
    EXPECT_EQ(t.text(), "one\ntwo words\n");
}

TEST_F(FunctionKeys, ListingRangeAndFreezing) {
    execute_command_string("func s 1 echo a");
    execute_command_string("func 4 echo b");
    EXPECT_EQ(printed("func s"), "Function key shift-F1: echo a\n");
    // A key without a line lists nothing.
    EXPECT_EQ(printed("func 3"), "");
    EXPECT_EQ(printed("func 13 echo c"), " *** Abominable value 13 is outside valid range from 1 to 12\n");
    EXPECT_EQ(printed("func exec x 1"), " *** Unexpectedness.\n");
    execute_command_string("func 4 _freeze");
    EXPECT_EQ(printed("func 4 echo c"), "can't do that! function key is frozen.\n");
    execute_command_string("func init");
    // init emptied shift-F1 but kept the frozen F4, and the refused `echo c` did not replace its
    // line.
    EXPECT_EQ(printed("func"), "Function key F4: echo b (frozen)\n");
    EXPECT_EQ(printed("func s"), "");
    execute_command_string("func 4 _thaw");
    execute_command_string("func 4 echo c");
    EXPECT_EQ(function_keys[3].line.text, "echo c");
}

TEST_F(FunctionKeys, ResetClearsTheSilence) {
    execute_command_string("func silent");
    reset_function_key_silence();
    EXPECT_EQ(func_keys_silent, 0);
}

}  // namespace
