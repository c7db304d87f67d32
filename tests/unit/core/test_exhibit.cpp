// The demo chooser, the exhibit log and the interrupt scripts of the hang-up signal.
#include <gtest/gtest.h>

#include <unistd.h>
#include "printed_text.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/exhibit.h"
#include "core/exhibit.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "temp_folder.h"

namespace {

// Runs in a fresh working folder, from which the exhibit log and interrupt scripts
// are read; exhibit mode (switched on by `demo Ndemos`) is switched off again.
class Exhibit : public ::testing::Test {
  protected:
    // Taken when the fixture is constructed, before SetUp changes folder, so TearDown has
    // somewhere to return to.
    std::filesystem::path saved_folder = std::filesystem::current_path();
    TempFolder temp{"pxexhibit"};
    std::filesystem::path folder;
    unsigned char saved_from_command_line = core::started_from_command_line;

    void SetUp() override {
        core::graphics_on = 0;
        // The commands are registered by hand: `demo` for the lines under test, and `echo` because
        // the interrupt scripts use it to leave a visible trace.
        register_command("demo", demo_command);
        register_command("echo", echo_command);
        folder = temp.path();
        ASSERT_FALSE(folder.empty());
        std::filesystem::current_path(folder);
        core::started_from_command_line = 1;  // the log goes to PXexhibit.log here
        // A fixed seed makes the random choices repeat from run to run, so the counts checked
        // below do not vary.
        sRand(1022);
    }
    void TearDown() override {
        core::exhibit_mode = 0;
        core::started_from_command_line = saved_from_command_line;
        // The working folder is left here, before the temporary folder goes with the fixture's
        // members.
        std::filesystem::current_path(saved_folder);
    }
    static void run(const char* line) {
        execute_command_string(line);
        core::exhibit_mode = 0;  // keep reports visible to the test
    }
    // A file that does not exist reads as empty text, so a missing log shows up as a failed search
    // in the tests.
    static std::string file_text(const char* name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Exhibit, AChosenSequenceIsHeldBackForTheLag) {
    run("demo Ndemos 5");  // lag 2
    std::vector<int> chosen;
    for (int k = 0; k < 300; k++) chosen.push_back(choose_demo_sequence());
    std::vector<int> counts(5, 0);
    for (size_t k = 0; k < chosen.size(); k++) {
        // These range checks stop the test, because the number is used as an index next and the
        // chooser can return -1.
        ASSERT_GE(chosen[k], 0);
        ASSERT_LT(chosen[k], 5);
        counts[(size_t)chosen[k]]++;
        if (k >= 1) {
            EXPECT_NE(chosen[k], chosen[k - 1]) << "at choice " << k;
        }
        // A lag of 2 bars a sequence from the two choices after its own, so each choice is
        // compared with both predecessors as soon as they exist.
        if (k >= 2) {
            EXPECT_NE(chosen[k], chosen[k - 2]) << "at choice " << k;
        }
    }
    // 300 choices over five sequences average 60 each; half of that leaves room for chance but
    // catches a sequence that is starved.
    for (int c : counts) EXPECT_GT(c, 30);  // every sequence gets its turns
}

TEST_F(Exhibit, TheLagIsLimitedByTheNumberOfSequences) {
    struct Case {
        const char* line;
        const char* printed;
    };
    // A requested lag of 9 is cut to 4, one less than the number of sequences, so that one of them
    // is always free to be chosen. The same rule brings a single sequence down to lag 0.
    const Case cases[] = {
        {"demo Ndemos 5", "Ndemos set to 5, demo lag set to 2.\n"},
        {"demo Ndemos 5 9", "Ndemos set to 5, demo lag set to 4.\n"},
        {"demo Ndemos 5 1", "Ndemos set to 5, demo lag set to 1.\n"},
        {"demo N 1", "Ndemos set to 1, demo lag set to 0.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PrintedText printed;
        run(c.line);
        EXPECT_EQ(printed.text(), c.printed);
    }
    // a single sequence with lag 0 is chosen every time
    for (int k = 0; k < 5; k++) EXPECT_EQ(choose_demo_sequence(), 0);
}

TEST_F(Exhibit, WeightsOfZeroEndTheChoicesInsteadOfSpinning) {
    // The explicit lag of 0 holds nothing back, so from here on the weights alone decide, and the
    // one sequence left with a weight may repeat.
    run("demo Ndemos 3 0");
    run("demo prob 0 0");
    run("demo prob 1 0");
    for (int k = 0; k < 10; k++) EXPECT_EQ(choose_demo_sequence(), 2);
    // A negative weight counts like 0. No sequence can be drawn now, and the chooser must report
    // that with -1 rather than keep drawing.
    run("demo prob 2 -1");
    EXPECT_EQ(choose_demo_sequence(), -1);
    PrintedText printed;
    run("demo");
    EXPECT_EQ(printed.text(),
              " *** No demo can be chosen: every sequence not held back has a weight of 0 or less.\n");
}

TEST_F(Exhibit, ProbabilitiesAndNamesAreChecked) {
    run("demo Ndemos 5");
    // Capturing starts after the count is set, so the text begins with the two refusals and can be
    // compared from position 0.
    PrintedText printed;
    // Five sequences are numbered 0 to 4, so 7 and -1 lie outside on either side, while 4 is the
    // last valid number.
    run("demo prob 7 1");
    run("demo prob -1 1");
    run("demo prob 4 0.25 Hopf");
    run("demo probs");
    const std::string text = printed.text();
    EXPECT_EQ(text.rfind(" *** No demo with that number.\n *** No demo with that number.\n", 0), 0u);
    EXPECT_NE(text.find("Demo #4: p = 0.250000, k = 0, called = 0.\n"), std::string::npos);
}

TEST_F(Exhibit, TheLogRecordsTheStartAndTheStatistics) {
    run("demo Ndemos 2");
    EXPECT_NE(file_text("PXexhibit.log").find("with 2 sequences.\n"), std::string::npos);
    run("demo prob 0 1 Trefoil");
    // Six choices shared by two sequences come to three each. With the tie, the log names sequence
    // 0 both as most and as least called; sequence 1 was given no name and appears as demo1.
    run("demo TestP 6");
    const std::string log = file_text("PXexhibit.log");
    // TestP starts the log afresh and appends the closing statistics
    EXPECT_EQ(log.find("Plexorum exhibit started at "), 0u);
    EXPECT_NE(log.find("Plexorum exhibit exited at  "), std::string::npos);
    EXPECT_NE(log.find("\n\n6 demo sequences called.\n"), std::string::npos);
    EXPECT_NE(log.find("Sequence #0 (Trefoil) called most with 3 times.\n"), std::string::npos);
    EXPECT_NE(log.find("Sequence #0 (Trefoil) called least with 3 times.\n\n"), std::string::npos);
    EXPECT_NE(log.find("Sequence #1 (demo1) called 3 times (1.000, 1.000).\n"), std::string::npos);
}

TEST_F(Exhibit, TheHangupSignalRunsTheNextInterruptScriptAtTheSafePoint) {
    // Without the program's handlers, the default action of SIGHUP would end the test process.
    install_signal_handlers();
    core::scripts_enabled = 1;
    if (core::read_path.empty()) core::read_path.push_back(".");  // as start-up leaves it
    // Numbering starts at 99 so that the second signal has to wrap round to 00, the other file
    // written here.
    set_interrupt_script(false, "ut-int.pxs", 99);
    std::ofstream("ut-int.pxs99") << "echo ninety-nine\n";
    std::ofstream("ut-int.pxs00") << "echo zero\n";
    PrintedText printed;
    // raise() returns only after the handler has run, so the empty output checked next is what the
    // handler itself produced.
    std::raise(SIGHUP);
    EXPECT_EQ(printed.text(), "");  // the handler itself prints and runs nothing
    run_pending_interrupt_scripts();
    std::raise(SIGHUP);
    run_pending_interrupt_scripts();
    EXPECT_EQ(printed.text(),
              "\n\n*** Caught HUP, (<ut-int.pxs99), ninety-nine\ninterrupting mildly...\n\n"
              "\n\n*** Caught HUP, (<ut-int.pxs00), zero\ninterrupting mildly...\n\n");
    // A script is removed once it has been used. That is why the third signal finds none and takes
    // the other branch.
    EXPECT_FALSE(std::filesystem::exists("ut-int.pxs99"));
    EXPECT_FALSE(std::filesystem::exists("ut-int.pxs00"));
    // A signal answered by a script leaves script reading switched on, unlike the one that
    // follows.
    EXPECT_EQ(core::scripts_enabled, 1);

    // with no script left the signal interrupts mildly: script reading stops
    std::raise(SIGHUP);
    EXPECT_EQ(core::scripts_enabled, 0);
    PrintedText mild;
    run_pending_interrupt_scripts();
    run_pending_interrupt_scripts();  // reported once
    EXPECT_EQ(mild.text(), "\n\n*** Caught HUP, interrupting mildly...\n\n");
    // Both settings are program-wide, so they are put back for the tests that come after.
    core::scripts_enabled = 1;
    set_interrupt_script(false, nullptr, std::nullopt);
}

TEST_F(Exhibit, TheSecondUserSignalOnlyInterruptsMildly) {
    install_signal_handlers();
    core::scripts_enabled = 1;
    // Set beforehand so that the handler's clearing of it can be seen. Both flags change as soon
    // as the signal arrives; only the report waits for the safe point.
    prm::dirty = 1;
    PrintedText printed;
    std::raise(SIGUSR2);
    EXPECT_EQ(core::scripts_enabled, 0);
    EXPECT_EQ(prm::dirty, 0);
    run_pending_interrupt_scripts();
    EXPECT_EQ(printed.text(), "\n\n*** Caught USR2, (terminate) interrupting mildly...\n\n");
    core::scripts_enabled = 1;
}

}  // namespace
