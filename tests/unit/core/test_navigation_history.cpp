// The navigation history: stepping back and forward, dropping the forward part, the
// buttons, retrieving knots and views, and snapshot names that come round again.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/navigation_history.h"
#include "core/parameters.h"
#include "core/stopwatch.h"
#include "model/knot_ops.h"
#include "model/store_test_support.h"
#include "ui/interaction_modes.h"
#include "ui/panel_pages.h"

using namespace store_test;

namespace {

// Exercises a global list of visited steps, where each entry holds either a command line or a
// saved knot together with the view. Tests add entries through the record functions or the
// `history' command, move with history_back(), history_forward() or `history get', then compare
// the list from serials() and the neighbours from expect_targets(). Stepping runs the stored
// command again without adding an entry. The list, the recording switch and the model are shared
// by all tests, so the fixture clears them both before and after each one; clearing also restarts
// the serials at 0, on which the expected numbers rely.
struct NavigationHistory : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        clear_navigation_history();
        history_enabled = 1;
        ui::current_panel_page = ui::current_panel_subpanel = 1;
    }
    void TearDown() override {
        clear_navigation_history();
        // Some tests end after `history off', so the switch is put back here.
        history_enabled = 1;
        fresh_store();
    }
};

// Serials from the oldest entry to the newest.
std::vector<int> serials() {
    // The walk follows the next links and includes entries newer than the current one, so a
    // forward part that should have been dropped would show up.
    std::vector<int> v;
    for (const NavigationHistoryEntry* e = navigation_history_oldest(); e; e = e->next)
        v.push_back(e->serial);
    return v;
}

// The listing with every age replaced by T.
std::string without_ages(const std::string& listing) {
    // The match stops at the first comma, so only the age, which depends on the clock, is replaced
    // and the rest of the line is compared exactly.
    return std::regex_replace(listing, std::regex("age [^,]*,"), "age T,");
}

// Serials start at 0, so -1 can stand for a null entry without clashing with a real one.
int serial_of(const NavigationHistoryEntry* e) { return e ? e->serial : -1; }

// Back target, forward target and the two buttons' enabled flags.
void expect_targets(int back, int forward) {
    // Pass -1 where no target may exist; the matching button must then be disabled. After three
    // records, expect_targets(1, -1) means back leads to entry 1 and the forward button is off.
    EXPECT_EQ(serial_of(navigation_history_back_target()), back);
    EXPECT_EQ(serial_of(navigation_history_forward_target()), forward);
    EXPECT_EQ(ui::history_back_button->enabled, back >= 0 ? 1 : 0);
    EXPECT_EQ(ui::history_forward_button->enabled, forward >= 0 ? 1 : 0);
}

// A link of n closed rings, told apart by their bead counts (4, 5, ...).
void rings(int n) {
    // Zeroing both counts makes the new rings replace the stored link instead of joining it;
    // rings(2) leaves two components of 4 and 5 beads.
    model::bead_count = model::component_count = 0;
    for (int k = 0; k < n; k++) add_component(circle(4 + k, 1.0, 3.0 * k), true);
}

TEST_F(NavigationHistory, BackAndForwardLikeABrowser) {
    for (const char* line : {"par2 = 1", "par2 = 2", "par2 = 3"}) record_command_in_navigation_history(line);
    EXPECT_EQ(serials(), (std::vector<int>{0, 1, 2}));
    expect_targets(1, -1);

    // Entry 2 is current after recording, so one step back lands on entry 1 and replays "par2 =
    // 2". Entry 2 stays in the list as the forward target.
    history_back();  // runs entry 1
    EXPECT_DOUBLE_EQ(prm::par2, 2);
    EXPECT_EQ(serial_of(navigation_history_current()), 1);
    expect_targets(0, 2);
    history_back();
    EXPECT_DOUBLE_EQ(prm::par2, 1);
    expect_targets(-1, 1);
    EXPECT_EQ(without_ages(run("hist")),
              "0: age T, command, par2 = 1\n"
              "1: age T, command, par2 = 2\n"
              "2: age T, command, par2 = 3\n"
              "Number of history objects is 3\n");
    EXPECT_EQ(without_ages(run("history back")), without_ages(run("history")));  // any other word lists

    // A step past the oldest entry only reports; the position is kept, as the next forward step
    // still reaches entry 1.
    EXPECT_EQ(output_of([] { history_back(); }), " *** NULL pointer found in history_back()!!\n");
    history_forward();
    EXPECT_DOUBLE_EQ(prm::par2, 2);
    expect_targets(0, 2);

    // a new step from entry 1 drops entry 2
    record_command_in_navigation_history("par2 = 4");
    // The new entry gets serial 3, because the serial of the dropped entry 2 is not given out
    // again.
    EXPECT_EQ(serials(), (std::vector<int>{0, 1, 3}));
    expect_targets(1, -1);
    EXPECT_EQ(output_of([] { history_forward(); }), " *** NULL pointer found in history_forward()!!\n");
}

TEST_F(NavigationHistory, AddingAfterTwoStepsBackDropsTheTwoNewerEntries) {
    for (const char* line : {"par2 = 1", "par2 = 2", "par2 = 3"}) record_command_in_navigation_history(line);
    history_back();
    history_back();
    record_command_in_navigation_history("par2 = 9");
    // Two steps back make entry 0 current, so recording drops 1 and 2 and appends serial 3 right
    // behind 0.
    EXPECT_EQ(serials(), (std::vector<int>{0, 3}));
    expect_targets(0, -1);
}

TEST_F(NavigationHistory, TheSameCommandTwiceOnlyRefreshesItsAge) {
    record_command_in_navigation_history("echo a");
    NavigationHistoryEntry* first = navigation_history_newest();
    // Backdating by 100 makes the refresh visible: had the second record left the time alone, the
    // difference below would be at least 100.
    first->saved_at -= 100;
    record_command_in_navigation_history("echo a");
    EXPECT_EQ(serials(), std::vector<int>{0});
    EXPECT_LT(program_clock_now() - first->saved_at, 10);
    // only the newest entry counts, and only a command
    record_command_in_navigation_history("echo b");
    record_command_in_navigation_history("echo a");
    // The second "echo a" follows "echo b", so it differs from the newest entry and becomes entry
    // 2.
    EXPECT_EQ(serials(), (std::vector<int>{0, 1, 2}));
}

TEST_F(NavigationHistory, GettingAnEntryRestoresItsKnotPageAndView) {
    rings(2);
    prm::vscale = 0.5, prm::trx = 1.5, prm::try_ = -2;
    ui::current_panel_page = 8, ui::current_panel_subpanel = 2;
    EXPECT_EQ(run("history save"), "Current knot saved to history\n");
    EXPECT_EQ(navigation_history_newest()->text, "history0");
    record_command_in_navigation_history("par2 = 5");
    expect_targets(0, -1);

    // Knot, view, page and mode are all changed away from what entry 0 saved, so each check below
    // can pass only if the retrieval restored or reset that value.
    rings(3);
    prm::vscale = 2, prm::trx = prm::try_ = 0;
    ui::current_panel_page = ui::current_panel_subpanel = 1;
    ui::interaction_mode = 3;
    run("history get 0");
    EXPECT_EQ(model::component_count, 2);
    EXPECT_TRUE(consistent());
    EXPECT_DOUBLE_EQ(prm::vscale, 0.5);
    EXPECT_DOUBLE_EQ(prm::trx, 1.5);
    EXPECT_DOUBLE_EQ(prm::try_, -2);
    EXPECT_EQ(ui::current_panel_page, 8u);
    EXPECT_EQ(ui::current_panel_subpanel, 2u);
    // The interaction mode is not brought back from the entry but returns to 0 from the 3 set
    // above.
    EXPECT_EQ(ui::interaction_mode, 0);
    EXPECT_EQ(serial_of(navigation_history_current()), 0);
    expect_targets(0, -1);  // `get' leaves the targets, and the forward button, alone

    // an entry that does not exist: nothing at all
    EXPECT_EQ(run("history get 7; history get x; history get"), "");
    // An unknown serial, a word that is no number and a missing argument each leave the two rings
    // from entry 0 in place.
    EXPECT_EQ(model::component_count, 2);
}

TEST_F(NavigationHistory, StoringTheViewIntoTheCurrentEntry) {
    record_command_in_navigation_history("par2 = 1");
    prm::vscale = 0.9, prm::trx = 3, prm::try_ = 4;
    run("history update");
    const NavigationHistoryEntry* e = navigation_history_current();
    EXPECT_DOUBLE_EQ(e->view_scale, 0.9);
    EXPECT_DOUBLE_EQ(e->view_shift_x, 3);
    EXPECT_DOUBLE_EQ(e->view_shift_y, 4);
    run("history off");
    prm::vscale = 0.1;
    // With recording off the call leaves the entry alone, so the scale stays 0.9 and does not
    // become 0.1.
    store_view_in_history_entry();
    EXPECT_DOUBLE_EQ(e->view_scale, 0.9);
}

TEST_F(NavigationHistory, AReusedSnapshotNameDoesNotRestoreTheNewerKnot) {
    rings(1);
    record_snapshot_in_navigation_history();  // entry 0: one ring, as "history0"
    // Snapshot names repeat after 100 serials. These 99 commands use up serials 1 to 99, and each
    // text must differ from the one before, or it would only refresh an age and use no serial.
    for (int k = 1; k < 100; k++)
        record_command_in_navigation_history(("par2 = " + std::to_string(k)).c_str());
    rings(2);
    record_snapshot_in_navigation_history();  // entry 100: two rings, as "history0" again
    EXPECT_EQ(navigation_history_newest()->text, "history0");
    const NavigationHistoryEntry* old_entry = find_navigation_history_entry(0);
    ASSERT_TRUE(old_entry);
    // Both entries name the same stored knot, which now has two rings, so the older entry is
    // marked as having lost its own.
    EXPECT_TRUE(old_entry->knot_gone);
    EXPECT_FALSE(navigation_history_newest()->knot_gone);

    rings(3);
    EXPECT_EQ(run("history get 0"),
              " *** knot of history entry 0 is gone: its name `history0' holds a newer knot\n");
    EXPECT_EQ(model::component_count, 3);  // the newer knot was not put in its place
    // The retrieval still makes entry 0 current although its knot could not be restored.
    EXPECT_EQ(serial_of(navigation_history_current()), 0);
    const std::string listing = run("history");
    EXPECT_NE(listing.find(", knot, history0 (gone)\n"), std::string::npos);
    EXPECT_NE(listing.find("100: age "), std::string::npos);

    run("history get 100");
    EXPECT_EQ(model::component_count, 2);

    // entry 105 takes the name history5
    for (int k = 101; k < 105; k++)
        record_command_in_navigation_history(("par2 = " + std::to_string(k)).c_str());
    record_snapshot_in_navigation_history();
    // Commands 101 to 104 come first, so the snapshot is entry 105, and 105 modulo 100 gives the 5
    // in its name.
    EXPECT_EQ(navigation_history_newest()->serial, 105);
    EXPECT_EQ(navigation_history_newest()->text, "history5");
}

TEST_F(NavigationHistory, NothingIsSavedWhileRecordingIsOff) {
    rings(1);
    run("history off");
    EXPECT_EQ(run("history save"), "History not enabled.\n");
    EXPECT_EQ(run("history save \"echo x\""), "History not enabled.\n");
    EXPECT_FALSE(record_snapshot_in_navigation_history());
    EXPECT_TRUE(serials().empty());
    // A refused snapshot must not leave a knot behind in the map either.
    EXPECT_EQ(model::snapshot_map.count("history0"), 0u);
    run("history on");
    EXPECT_EQ(run("history save \"echo x\""), "Command `echo x' saved to history\n");
    // The refused attempts used up no serial, so the first accepted entry is 0.
    EXPECT_EQ(serials(), std::vector<int>{0});
}

TEST_F(NavigationHistory, DeletingTheNewestEntry) {
    for (const char* line : {"par2 = 1", "par2 = 2", "par2 = 3"}) record_command_in_navigation_history(line);
    run("history delete");  // without "last": nothing
    // "lost" shares its first letter with "last" but does not abbreviate it, whereas "la" below
    // does.
    run("history delete lost");
    EXPECT_EQ(serials(), (std::vector<int>{0, 1, 2}));
    run("history delete la");
    EXPECT_EQ(serials(), (std::vector<int>{0, 1}));
    // Deleting the current entry moves the position to the one before it.
    EXPECT_EQ(serial_of(navigation_history_current()), 1);
    expect_targets(0, -1);
    run("history delete last; history delete last");
    EXPECT_TRUE(serials().empty());
    expect_targets(-1, -1);
    EXPECT_EQ(run("history delete last"), " *** null history pointer!\n");
    // serials are never reused
    record_command_in_navigation_history("par2 = 4");
    // Deleting keeps the serial counter running even when the list becomes empty, unlike
    // clear_navigation_history().
    EXPECT_EQ(serials(), std::vector<int>{3});
}

TEST_F(NavigationHistory, ACommandRunByARetrievalCannotChangeTheHistory) {
    struct Case {
        const char* stored;
        const char* second_report;
    };
    const Case cases[] = {
        {"history save \"echo x\"", " *** Attempt to save to history whilst retrieving history!\n"},
        {"history get 0", " *** Attempt to retrieve history whilst already retrieving history!\n"},
        {"history delete last", " *** Attempt to delete history whilst retrieving history!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        clear_navigation_history();
        // The line is stored without being run, so it first executes inside the retrieval below.
        // The stored "history get 0" would otherwise retrieve itself without end.
        record_command_in_navigation_history(c.stored);
        EXPECT_EQ(run("history get 0"), std::string(" *** \n\n") + c.second_report + "\n");
        EXPECT_EQ(serials(), std::vector<int>{0});
        EXPECT_EQ(serial_of(navigation_history_current()), 0);
    }
    // and the history works afterwards
    record_command_in_navigation_history("par2 = 1");
    // The retrieval state must be left again after a refusal, or this record would be turned away
    // too.
    EXPECT_EQ(serials(), (std::vector<int>{0, 1}));
}

TEST_F(NavigationHistory, DebugTracesTheTargets) {
    prm::Debug = 1;
    EXPECT_EQ(output_of([] { record_command_in_navigation_history("par2 = 1"); }),
              "back_hop: -1, forward_hop: -1\n");
    EXPECT_EQ(output_of([] { record_command_in_navigation_history("par2 = 2"); }),
              "back_hop: 0, forward_hop: -1\n");
    // In the trace -1 means no target. Going back from entry 1 to entry 0 leaves nothing behind it
    // and entry 1 ahead.
    EXPECT_EQ(output_of([] { history_back(); }), "back_hop: -1, forward_hop: 1\n");
    // Tracing would add lines to the exact output other tests expect, so it is switched off again.
    prm::Debug = 0;
}

}  // namespace
