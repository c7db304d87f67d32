// Internal files and the nesting of script files.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/scripts.h"
#include "temp_folder.h"

namespace {

// Runs small probe commands from internal files and from script files on disk, and judges by what
// they push into the shared seen vector which lines ran and in what order. The fixture registers
// the probes and empties both that vector and the internal file tables before a test body starts.
// A handler gets only its command words, so a test passes anything else through the globals here,
// which it must set before running a line that reads them.
std::vector<std::string> seen;  // what the probe commands recorded
uint32_t running_id = 0;
std::string script_folder;

// words[0] is the command word itself, so the first argument is words[1]; without an argument an
// empty string is recorded.
COMMAND_HANDLER(ut_record) { seen.push_back(nargs >= 1 ? words[1] : ""); }
COMMAND_HANDLER(ut_append) { append_line_to_internal_file(running_id, "ut_record appended"); }
COMMAND_HANDLER(ut_clear) { clear_internal_files(); }
COMMAND_HANDLER(ut_depth) { seen.push_back(std::to_string(core::reading_script)); }
COMMAND_HANDLER(ut_nest) { run_command_file_in_folder(script_folder.c_str(), "inner.pxs"); }
COMMAND_HANDLER(ut_self) { run_command_file_in_folder(script_folder.c_str(), "self.pxs"); }

class InternalFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        register_command("ut_record", ut_record);
        register_command("ut_append", ut_append);
        register_command("ut_clear", ut_clear);
        register_command("ut_depth", ut_depth);
        register_command("ut_nest", ut_nest);
        register_command("ut_self", ut_self);
        clear_internal_files();
        seen.clear();
    }
};

TEST_F(InternalFiles, IdsCountOnAndAreNeverReused) {
    uint32_t a = create_internal_file("a");
    uint32_t b = create_internal_file("b");
    EXPECT_EQ(b, a + 1);
    clear_internal_files();
    // Clearing the tables leaves the id counter alone: if a was 5 and b was 6, the reused name
    // gets 7, so an old id can't come to mean a new file.
    EXPECT_EQ(create_internal_file("a"), b + 1);
}

TEST_F(InternalFiles, TheNameFindsTheNewestFile) {
    uint32_t first = create_internal_file("n");
    append_line_to_internal_file(first, "ut_record old");
    uint32_t second = create_internal_file("n");
    EXPECT_EQ(find_internal_file("n"), second);
    EXPECT_TRUE(run_internal_file("n"));
    EXPECT_TRUE(seen.empty());  // the new file is empty
    EXPECT_EQ(find_internal_file("unknown"), 0u);
    EXPECT_FALSE(run_internal_file("unknown"));
}

TEST_F(InternalFiles, ClosedFilesTakeNoLinesButStillRun) {
    uint32_t id = create_internal_file("c");
    append_line_to_internal_file_named("c", "ut_record one");
    close_internal_file_named("c");
    append_line_to_internal_file(id, "ut_record two");  // dropped with a report
    // Neither this append nor the one above may reach file c, whose run then records only "one".
    append_line_to_internal_file(9999999, "ut_record three");
    EXPECT_TRUE(run_internal_file("c"));
    EXPECT_EQ(seen, std::vector<std::string>({"one"}));
}

TEST_F(InternalFiles, LinesAppendedWhileRunningAreRun) {
    running_id = create_internal_file("grow");
    append_line_to_internal_file(running_id, "ut_record first");
    append_line_to_internal_file(running_id, "ut_append");
    EXPECT_TRUE(run_internal_file("grow"));
    // The file holds two lines when the run starts and the second adds a third, so the reader must
    // check for further lines after each command instead of fixing the count at the start.
    EXPECT_EQ(seen, std::vector<std::string>({"first", "appended"}));
}

TEST_F(InternalFiles, ClearingTheTablesWhileRunningEndsTheRun) {
    uint32_t id = create_internal_file("gone");
    append_line_to_internal_file(id, "ut_record before");
    append_line_to_internal_file(id, "ut_clear");
    append_line_to_internal_file(id, "ut_record after");
    // The second line removes the file being read, so the third is not reached, yet the run still
    // counts as done.
    EXPECT_TRUE(run_internal_file("gone"));
    EXPECT_EQ(seen, std::vector<std::string>({"before"}));
}

class ScriptNesting : public InternalFiles {
  protected:
    void SetUp() override {
        InternalFiles::SetUp();
        // Copied to a global because ut_nest and ut_self cannot reach the fixture's members.
        script_folder = folder.string();
        ASSERT_FALSE(script_folder.empty());
    }
    TempFolder folder{"pxut_scripts"};
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a script is run.
        std::ofstream(script_folder + "/" + name) << text;
    }
};

TEST_F(ScriptNesting, ReadingScriptStaysOnWhileAnOuterScriptRuns) {
    write("outer.pxs", "ut_depth\nut_nest\nut_depth\n");
    write("inner.pxs", "ut_depth\n");
    EXPECT_EQ(run_command_file_in_folder(script_folder.c_str(), "outer.pxs"), 1);
    // reading_script counts levels: 1 in outer, 2 in inner, 1 again after it. A plain on/off flag
    // would already be off for outer's last line.
    EXPECT_EQ(seen, std::vector<std::string>({"1", "2", "1"}));
    EXPECT_EQ(core::reading_script, 0);
}

TEST_F(ScriptNesting, MissingFileOrFolderGivesZero) {
    EXPECT_EQ(run_command_file_in_folder(script_folder.c_str(), "missing.pxs"), 0);
    EXPECT_EQ(run_command_file_in_folder(nullptr, "outer.pxs"), 0);
}

TEST_F(ScriptNesting, AScriptThatRunsItselfStopsAtTheDepthBound) {
    write("self.pxs", "ut_record level\nut_self\nut_record unreached\n");
    EXPECT_EQ(run_command_file_in_folder(script_folder.c_str(), "self.pxs"), 1);
    // Each of 64 levels records "level" once and the next nested run is refused. No level goes on
    // to its third line, so the refusal ends the whole chain and not just the innermost script.
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(seen.back(), "level");
    EXPECT_EQ(core::reading_script, 0);
    EXPECT_EQ(core::command_status, 1);

    // the bound is lifted again once the chain has ended
    seen.clear();
    write("inner.pxs", "ut_record again\n");
    EXPECT_EQ(run_command_file_in_folder(script_folder.c_str(), "inner.pxs"), 1);
    EXPECT_EQ(seen, std::vector<std::string>({"again"}));
}

}  // namespace
