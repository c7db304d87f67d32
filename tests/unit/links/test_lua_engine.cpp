// The Lua engine as the program sees it: the output capture behind the printer, the one
// conversion of sprintfPX, the close of the default VM while Lua runs, and the texts that
// pass through Lua unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "links/lua_engine.h"
#include "links/lua_host.h"
#include "model/store_test_support.h"
#include "temp_folder.h"

namespace {

// ---- capture through the printer's sink

// Each test works in a folder of its own, on the read path, with an empty init script.
struct LuaEngine : public ::testing::Test {
    TempFolder folder{"pxlua"};
    std::filesystem::path saved_folder = std::filesystem::current_path();
    std::vector<std::string> saved_read_path = read_path;
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        std::filesystem::current_path(folder.path());
        read_path = {"."};
        std::ofstream("Plexorum-init.lua") << "-- nothing\n";
    }
    void TearDown() override {
        execute_command_string("lua close");
        std::filesystem::current_path(saved_folder);
        read_path = saved_read_path;
        store_test::fresh_store();
    }
};

TEST_F(LuaEngine, NestedCapturesTakeTheTextOfTheirOwnTime) {
    OutputCapture outer, inner;
    push_output_capture(&outer);
    print_printf("%s\n", "outer one");
    push_output_capture(&inner);
    print_output_text("inner ");
    print_output_text("line\n");
    print_output_text("no end");
    push_output_capture(nullptr);
    print_output_text("outer ");
    print_output_text("two\n");
    print_output_text("left open");
    push_output_capture(nullptr);
    EXPECT_EQ(output_capture_active, 0);

    EXPECT_EQ(outer.lines, (std::vector<std::string>{"outer one\n", "outer two\n"}));
    EXPECT_EQ(outer.partial, "left open");
    EXPECT_EQ(inner.lines, (std::vector<std::string>{"inner line\n"}));
    EXPECT_EQ(inner.partial, "no end");
}

TEST_F(LuaEngine, ASilentPrinterCapturesNothing) {
    OutputCapture record;
    push_output_capture(&record);
    prm::silent = 1;
    print_output_text("hidden\n");
    prm::silent = 0;
    push_output_capture(nullptr);
    EXPECT_TRUE(record.lines.empty());
    EXPECT_TRUE(record.partial.empty());
}

// A capture run from Lua nests inside the capture that ran the Lua code.
TEST_F(LuaEngine, CapturesNestThroughLua) {
    execute_command_string("unknot 12");
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX('got ' .. capturePX('param nbeads'))\""),
              "got nbeads = 12");
    EXPECT_EQ(lua_capturePX_internal("param nbeads"), "nbeads = 12");
    EXPECT_EQ(lua_capturePX_internal("nop"), "");
    EXPECT_EQ(output_capture_active, 0);
}

// ---- sprintfPX

struct Formatted {
    const char* format;
    double value;
    const char* expected;
};

TEST(SprintfPX, RebuildsTheOneConversion) {
    const Formatted cases[] = {
        {"%5.2f", 3.14159, " 3.14"},
        {"%d items", 2.9, "2 items"},  // truncated toward zero, typed by the letter
        {"%d", -2.9, "-2"},
        {"%03d", 7, "007"},
        {"%-4d|", 5, "5   |"},
        {"%+.3e", 1234.5, "+1.234e+03"},
        {"100%% at %x", 255, "100% at ff"},
        {"%#o", 8, "010"},
        {"%X", 3000000000.0, "B2D05E00"},  // beyond int: long long
        {"%lu", 42, "42"},
        {"%hi", 70000, "70000"},  // h ignored
        {"%llx", -1, "ffffffffffffffff"},
        {"%g", 1e-5, "1e-05"},
        {"%d", 1e300, "9223372036854775807"},
        {"%d", -1e300, "-9223372036854775808"},
        {"%d", NAN, "0"},
        {"%i", INFINITY, "9223372036854775807"},
        {"%.1f", -INFINITY, "-inf"},
        {"%999.3f|", 1, nullptr},  // width 999: checked by length below
        {"%.999f", 1e308, nullptr},
        {"[%A]", 1, "[0X1P+0]"},
        {"%F", 0.5, "0.500000"},
    };
    for (const Formatted& c : cases) {
        SCOPED_TRACE(c.format);
        std::string result;
        ASSERT_TRUE(format_one_number(c.format, c.value, result));
        if (c.expected) {
            EXPECT_EQ(result, c.expected);
        }
    }
    std::string wide;
    ASSERT_TRUE(format_one_number("%999.3f|", 1, wide));
    EXPECT_EQ(wide.size(), 1000u);
    EXPECT_EQ(wide.substr(994), "1.000|");
    std::string huge;
    ASSERT_TRUE(format_one_number("%.999f", 1e308, huge));
    EXPECT_EQ(huge.size(), 309u + 1 + 999);
}

TEST(SprintfPX, RefusesAnythingElseAndLeavesTheResult) {
    const char* refused[] = {
        "",     "plain text", "%s",   "%n",     "%c",      "%p",       "%5.2f and %d",
        "%d%d", "%*d",        "%.*f", "%1000d", "%.1000f", "%hhd",     "%Lf",
        "%",    "text %",     "%5",   "%-",     "%q",      "%ld|%lld", "%zd",
    };
    for (const char* format : refused) {
        SCOPED_TRACE(format);
        std::string result = "untouched";
        EXPECT_FALSE(format_one_number(format, 1.5, result));
        EXPECT_EQ(result, "untouched");
    }
    // a NUL inside the format is literal text, never a flag or the end of the conversion
    std::string result;
    EXPECT_FALSE(format_one_number(std::string("%\0d", 3), 1, result));
    ASSERT_TRUE(format_one_number(std::string("a\0%d", 4), 1, result));
    EXPECT_EQ(result, std::string("a\0"
                                  "1",
                                  3));
}

// ---- the default VM closed by a command that Lua runs

// The VM's state stays open until the chunk that closed it returns: the rest of the chunk
// runs (a freed state would fail under the address sanitizer), and the next use makes a
// fresh VM.
TEST_F(LuaEngine, ClosingTheDefaultVmFromLuaWaitsForTheChunkToReturn) {
    execute_command_string("lua . \"kept = 'old'\"");
    ASSERT_NE(default_lua_vm(), nullptr);
    const std::string seen = lua_capturePX_internal(
        "lua . \"executePX_orig('lua close'); local t = {}; for i = 1, 1000 do t[i] = i end; "
        "collectgarbage(); echoPX(kept .. ' ' .. #t)\"");
    EXPECT_EQ(seen, "old 1000");
    EXPECT_EQ(default_lua_vm(), nullptr);
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX(tostring(kept))\""), "nil");

    // a close and a fresh VM inside one chunk: the chunk goes on in its own state
    EXPECT_EQ(lua_capturePX_internal("lua . \"kept = 'first'; executePX_orig('lua close'); "
                                     "executePX_orig('lua . kept = 2'); echoPX(kept)\""),
              "first");
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX(tostring(kept))\""), "2");
}

// ---- texts that pass through Lua come back byte for byte

TEST_F(LuaEngine, TextsComeBackByteForByte) {
    // `lua do' words and `lua run' arguments are set as values, never spliced into code
    std::ofstream("words.lua") << "for i = 1, #arg do echoPX('[' .. arg[i] .. ']') end\n";
    EXPECT_EQ(lua_capturePX_internal("lua do words \"it's\""), "[it's]");
    EXPECT_EQ(lua_capturePX_internal("lua do words a\\b"), "[a\\b]");
    EXPECT_EQ(lua_capturePX_internal("lua do words x]]y"), "[x]]y]");
    EXPECT_EQ(lua_capturePX_internal("lua run words ']]..os.exit()..[['"), "[']]..os.exit()..[[']");

    // the command of capturePX and its captured line, read by Lua and printed again
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX(capturePX([=[echo it's a \\ back]] x]=]))\""),
              "it's a \\ back]] x");
    // the capture that no Lua runs takes the command as it is
    EXPECT_EQ(lua_capturePX_internal("echo it's ]] \\ ')"), "it's ]] \\ ')");

    // line feeds: echoPX prints each line, the capture keeps them apart
    OutputCapture record;
    push_output_capture(&record);
    execute_command_string("lua . \"echoPX('one\\ntwo\\n\\nfour\\n\\n')\"");
    push_output_capture(nullptr);
    EXPECT_EQ(record.lines, (std::vector<std::string>{"one\n", "two\n", "\n", "four\n"}));
}

}  // namespace
