// Recording of typed lines, their recall with "!" and the `memo` listing.
#include <gtest/gtest.h>

#include "printed_text.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/typed_history.h"

namespace {

std::vector<std::string> ran;  // arguments of the probe command, in order

// Each run leaves exactly one entry in ran, an empty string when no argument came, so the size
// counts the runs and the contents tell which line was run.
COMMAND_HANDLER(th_probe) { ran.push_back(nargs >= 1 ? words[1] : ""); }

class TypedHistory : public ::testing::Test {
  protected:
    void SetUp() override {
        core::graphics_on = 0;
        register_command("th_probe", th_probe);
        register_command("memo", memo_command);
        // The history and ran outlive a test, so both are emptied before the next one counts
        // entries.
        clear_typed_line_history();
        ran.clear();
    }
    // Records without running, so a line may name a command that is not registered yet.
    static void type(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) record_typed_command(line);
    }
    static std::string memo() {
        PrintedText printed;
        execute_command_string("memo");
        return printed.text();
    }
};

TEST_F(TypedHistory, RepeatsAreCountedAndMemoAndRecallsAreNotRecorded) {
    // Adjacent repeats share an entry, so three "go" become a count of 3; the bare memo and the
    // two recalls leave no entry, while "memo all" does. The later "go" starts afresh because its
    // neighbour differs, giving four entries.
    type({"go", "go", "go", "memo", "!!", "!g", "memo all", "go", "th_probe a"});
    EXPECT_EQ(memo(), "go   (3x)\nmemo all\ngo\nth_probe a\n");
    ASSERT_EQ(typed_line_history().size(), 4u);
    EXPECT_EQ(typed_line_history().front().count, 3);
}

TEST_F(TypedHistory, RecallRunsTheNewestMatchingLine) {
    type({"th_probe old", "th_probe new", "th_probe2"});
    register_command("th_probe2", th_probe);
    // The trailing space is part of the prefix, so the newer th_probe2 line does not match and
    // "th_probe new" runs.
    recall_history_command("!th_probe ");
    recall_history_command("!!");
    recall_history_command("!th_probe o");
    EXPECT_EQ(ran, (std::vector<std::string>{"new", "", "old"}));
    // the recalls themselves leave the history as it was
    EXPECT_EQ(typed_line_history().size(), 3u);
}

TEST_F(TypedHistory, NothingFoundAndTheLoneExclamationMark) {
    struct Case {
        std::vector<std::string> typed;
        const char* word;
        const char* printed;
    };
    // A lone "!" reports when the history is empty; with a line recorded it stays silent and runs
    // nothing.
    const Case cases[] = {
        {{}, "!!", "nothing found\n"},
        {{}, "!", "nothing found\n"},
        {{}, "!th", "nothing found\n"},
        {{"th_probe a"}, "!", ""},
        {{"th_probe a"}, "!zz", "nothing found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        clear_typed_line_history();
        ran.clear();
        type(c.typed);
        PrintedText printed;
        recall_history_command(c.word);
        EXPECT_EQ(printed.text(), c.printed);
        EXPECT_TRUE(ran.empty());
    }
}

TEST_F(TypedHistory, TheDispatcherHandsExclamationWordsToTheRecall) {
    type({"th_probe via-dispatcher"});
    execute_command_string("!th_p ignored words");
    EXPECT_EQ(ran, (std::vector<std::string>{"via-dispatcher"}));
}

TEST_F(TypedHistory, ALineThatRecallsItselfStopsInsteadOfRecursingForever) {
    // The recalled line is itself the newest, so the "!!" inside it finds it again. Each level
    // runs the probe before it recalls, which makes the size of ran the depth reached.
    type({"th_probe loop; !!"});
    PrintedText printed;
    recall_history_command("!!");
    EXPECT_GE(ran.size(), 1u);
    EXPECT_LE(ran.size(), 16u);
    EXPECT_NE(printed.text().find("history recall nested too deeply"), std::string::npos);
}

}  // namespace
