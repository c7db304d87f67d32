// The Lua engine as the program sees it: the output capture behind the printer, the one
// conversion of sprintfPX, the close of the default VM while Lua runs, the texts that
// pass through Lua unchanged, and a VM whose set-up runs out of memory.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Each test works in a folder of its own, on the read path, with a home of its own
// (home/) whose init script is empty.
struct LuaEngine : public ::testing::Test {
    TempFolder folder{"pxlua"};
    std::filesystem::path saved_folder = std::filesystem::current_path();
    std::vector<std::string> saved_read_path = core::read_path;
    std::string saved_home = core::installation_folder, saved_resources = core::resource_folder;
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        std::filesystem::current_path(folder.path());
        core::read_path = {"."};
        core::installation_folder = folder.file("home");
        core::resource_folder = core::installation_folder + "/resource";
        std::filesystem::create_directories(core::installation_folder + "/utilities");
        std::filesystem::create_directories(core::resource_folder + "/Lua");
        home_file("utilities/Plexorum-init.lua", "-- nothing\n");
    }
    void TearDown() override {
        execute_command_string("lua close");
        std::filesystem::current_path(saved_folder);
        core::read_path = saved_read_path;
        core::installation_folder = saved_home;
        core::resource_folder = saved_resources;
        store_test::fresh_store();
    }
    static void home_file(const std::string& name, const std::string& text) {
        std::ofstream(core::installation_folder + "/" + name) << text;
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
    EXPECT_EQ(core::output_capture_active, 0);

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
    EXPECT_EQ(core::output_capture_active, 0);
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
        {"[%A]", 1, "[0X1P+0]"},
        {"%F", 0.5, "0.500000"},
    };
    for (const Formatted& c : cases) {
        SCOPED_TRACE(c.format);
        std::string result;
        ASSERT_TRUE(format_one_number(c.format, c.value, result));
        EXPECT_EQ(result, c.expected);
    }
    // width and precision 999, checked by length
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

// ---- a VM whose set-up runs out of memory

// Lua's memory through realloc and free, refusing every growth after the first ALLOWED.
struct ScarceMemory {
    long allowed = LONG_MAX;
    long granted = 0;
};

void* scarce_memory(void* data, void* block, size_t old_size, size_t new_size) {
    ScarceMemory& memory = *static_cast<ScarceMemory*>(data);
    if (new_size == 0) {
        std::free(block);
        return nullptr;
    }
    if (!block || new_size > old_size) {  // without a block, old_size is a type code
        if (memory.granted >= memory.allowed) return nullptr;
        memory.granted++;
    }
    return std::realloc(block, new_size);
}

// New VMs take their memory from a ScarceMemory while it lives.
struct ScarceVMs {
    ScarceMemory memory;
    explicit ScarceVMs(long allowed) {
        memory.allowed = allowed;
        set_lua_memory_function(scarce_memory, &memory);
    }
    ~ScarceVMs() { set_lua_memory_function(nullptr, nullptr); }
    ScarceVMs(const ScarceVMs&) = delete;
    ScarceVMs& operator=(const ScarceVMs&) = delete;
};

const char* const kNoMemory = " *** not enough memory for a Lua VM\n";

std::string printed_by(void (*step)()) {
    OutputCapture record;
    push_output_capture(&record);
    step();
    push_output_capture(nullptr);
    std::string text;
    for (const std::string& line : record.lines) text += line;
    return text + record.partial;
}

// Memory that runs out anywhere in the set-up (making the state, the libraries, the
// host functions, the path values) leaves the VM without a state and says so; the
// program goes on, and with memory enough the same VM is whole.
TEST_F(LuaEngine, AVmWhoseSetUpRunsOutOfMemoryHasNoState) {
    long needed = 0;
    {
        ScarceVMs plenty(LONG_MAX);
        LuaVM whole("whole");
        ASSERT_NE(whole.state, nullptr);
        needed = plenty.memory.granted;
    }
    ASSERT_GT(needed, 10);
    for (long allowed : {0L, 1L, 2L, 5L, needed / 3, needed / 2, needed - 2, needed - 1}) {
        SCOPED_TRACE(allowed);
        ScarceVMs scarce(allowed);
        static LuaVM* made;
        const std::string text = printed_by([] { made = new LuaVM("scarce"); });
        EXPECT_EQ(made->state, nullptr);
        EXPECT_EQ(text, kNoMemory);
        delete made;
    }
    ScarceVMs enough(needed);
    LuaVM whole("whole");
    EXPECT_NE(whole.state, nullptr);
}

// The commands find no VM, and the next command after memory came back makes one.
TEST_F(LuaEngine, CommandsFindNoVmWithoutMemoryAndOneWhenItIsBack) {
    home_file("utilities/Plexorum-init.lua", "init_ran = 'yes'\n");
    std::ofstream("named.lua") << "echoPX('named ran')\n";
    static int runs = 0;  // named VMs live to the end: a new name for each run
    static std::string vm;
    vm = "scarce" + std::to_string(++runs);
    {
        ScarceVMs scarce(20);
        const std::string text = printed_by([] {
            execute_command_string("lua . \"echoPX('ran')\"");
            execute_command_string("lua stack");
            execute_command_string(("lua dovm " + vm + " named").c_str());
            execute_command_string(("lua .vm " + vm + " \"echoPX('ran')\"").c_str());
        });
        EXPECT_EQ(text.find("ran"), std::string::npos) << text;
        EXPECT_NE(text.find(kNoMemory), std::string::npos) << text;
        EXPECT_NE(text.find(" *** no Lua VM\n"), std::string::npos) << text;
        ASSERT_NE(default_lua_vm(), nullptr);
        EXPECT_EQ(default_lua_vm()->state, nullptr);
    }
    // the VM left without a state gives way: the new one runs its init script
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX('back ' .. init_ran)\""), "back yes");
    EXPECT_EQ(lua_capturePX_internal(("lua dovm " + vm + " named").c_str()), "named ran");
}

// ---- the program's own Lua files

// The init file, the scripts of `pdfout' and `lximgout' and the helpers they require come
// from the home: files of those names planted in the working folder (each would leave a
// marker file) never run, while `require' of the user's own scripts still finds the
// working folder's modules. A package.path set by the init file is kept.
TEST_F(LuaEngine, TheProgramsOwnLuaFilesComeFromTheHomeOnly) {
    for (const char* planted : {"Plexorum-init", "PX-eps2pdf", "PX-lximgout", "plexorum_helpers"})
        std::ofstream(std::string(planted) + ".lua") << "fprintfPX('planted-" << planted << ".txt', 'ran')\n";
    home_file("utilities/Plexorum-init.lua", "home_init = 'home'\n");
    home_file("resource/Lua/plexorum_helpers.lua", "return {where = 'home'}\n");
    home_file("utilities/PX-eps2pdf.lua", "helped = require('plexorum_helpers').where\n");
    std::ofstream("mine.lua") << "return 'mine'\n";

    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX(home_init)\""), "home");
    ASSERT_NE(default_lua_vm(), nullptr);
    const char* paths = "lua . \"echoPX(package.path .. '|' .. package.cpath)\"";
    const std::string users_paths = lua_capturePX_internal(paths);
    EXPECT_EQ(users_paths.rfind("./?.lua;" + core::resource_folder + "/Lua/?.lua|", 0), 0u) << users_paths;
    EXPECT_TRUE(run_own_lua_file(default_lua_vm(), "PX-eps2pdf"));
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX(helped)\""), "home");
    // the user's own paths are back: the working folder first
    EXPECT_EQ(lua_capturePX_internal(paths), users_paths);
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX((require('mine')))\""), "mine");
    // one that is not in the home is reported, not taken from the working folder
    EXPECT_EQ(lua_capturePX_internal("nop"), "");
    EXPECT_FALSE(run_own_lua_file(default_lua_vm(), "PX-lximgout"));
    for (const char* planted : {"Plexorum-init", "PX-eps2pdf", "PX-lximgout", "plexorum_helpers"})
        EXPECT_FALSE(std::filesystem::exists(std::string("planted-") + planted + ".txt")) << planted;

    execute_command_string("lua close");
    home_file("utilities/Plexorum-init.lua", "package.path = 'chosen/?.lua'\n");
    EXPECT_EQ(lua_capturePX_internal("lua . \"echoPX(package.path)\""), "chosen/?.lua");
}

}  // namespace
