// Snapshots and undo: arming, numbering, stepping back, listing, clearing, merging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/output.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "model/knot_ops.h"
#include "model/snapshots.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

struct Snapshots : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

std::vector<std::string> snapshot_names() {
    std::vector<std::string> v;
    for (const auto& entry : model::snapshot_map) v.push_back(entry.first);
    return v;
}

// A link of n closed rings, told apart by their bead counts (4, 5, ...).
void rings(int n) {
    for (int k = 0; k < n; k++) add_component(circle(4 + k, 1.0, 3.0 * k), true);
}

TEST_F(Snapshots, UndoPointsNeedArmingAndTakeOnePerAction) {
    rings(2);
    EXPECT_FALSE(take_undo_snapshot());
    EXPECT_TRUE(model::snapshot_map.empty());

    model::user_activity_seen = 1;
    EXPECT_TRUE(take_undo_snapshot());
    EXPECT_EQ(model::user_activity_seen, 0);
    EXPECT_FALSE(take_undo_snapshot());
    EXPECT_EQ(snapshot_names(), std::vector<std::string>{"undo0"});
    EXPECT_EQ(model::undo_counter, 1);
    EXPECT_TRUE(model::snapshot_map["undo0"].automatic);

    // two deletions on one typed line: one undo point, before the first
    model::user_activity_seen = 1;
    run("delete 0; delete 0");
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(snapshot_names(), (std::vector<std::string>{"undo0", "undo1"}));
    EXPECT_EQ(knot_configuration_string(model::snapshot_map["undo1"].knot), "4c:5c");

    // with no components nothing is saved and the arming stays
    model::user_activity_seen = 1;
    EXPECT_FALSE(take_undo_snapshot());
    EXPECT_EQ(model::user_activity_seen, 1);
}

TEST_F(Snapshots, UndoStepsBackAndStartsOverAfterAPause) {
    // undo0 holds 1 ring, undo1 2 rings, undo2 3 rings; the scene has 4
    for (int n = 1; n <= 3; n++) {
        run("delete all");
        rings(n);
        model::user_activity_seen = 1;
        take_undo_snapshot();
    }
    run("delete all");
    rings(4);
    model::last_undo_time = program_clock_now() - 10;
    run("undo");
    EXPECT_EQ(model::component_count, 3);
    ASSERT_EQ(model::snapshot_map.count("redo"), 1u);
    EXPECT_EQ(knot_configuration_string(model::snapshot_map["redo"].knot), "4c:5c:6c:7c");
    run("undo");  // within a second: one step further
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(model::undo_look_back, 1);
    model::last_undo_time -= 1.5;  // a pause of a second or more
    run("undo");
    EXPECT_EQ(model::component_count, 3);
    EXPECT_EQ(model::undo_look_back, 0);
    EXPECT_EQ(model::snapshot_map.size(), 4u);  // restoring keeps the snapshots
    EXPECT_TRUE(consistent());

    // stepped back past undo0: nothing happens
    run("undo");
    run("undo");
    EXPECT_EQ(model::component_count, 1);
    run("undo");
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::undo_look_back, 3);

    // an edit after an undo continues the numbering
    model::user_activity_seen = 1;
    take_undo_snapshot();
    EXPECT_EQ(model::snapshot_map.count("undo3"), 1u);
}

TEST_F(Snapshots, ListInNameOrderAndInit) {
    rings(2);
    model::user_activity_seen = 1;
    take_undo_snapshot();
    save_named_snapshot("a");
    run("delete 1");
    model::user_activity_seen = 1;
    take_undo_snapshot();
    model::last_undo_time = program_clock_now() - 10;
    run("undo");  // saves "redo"
    EXPECT_EQ(model::component_count, 1);
    for (auto& entry : model::snapshot_map) entry.second.saved_at = program_clock_now() - 7200;
    EXPECT_EQ(run("undo list"),
              "a: 4c:5c 2.00 hours\n"
              "redo: 4c 2.00 hours\n"
              "undo0: 4c:5c 2.00 hours\n"
              "undo1: 4c 2.00 hours\n");

    create_internal_file("notes");
    run("undo init");
    EXPECT_TRUE(model::snapshot_map.empty());
    EXPECT_EQ(model::undo_counter, 0);
    EXPECT_EQ(model::user_activity_seen, 0);
    EXPECT_EQ(output_of([] { EXPECT_EQ(find_internal_file("notes"), 0u); }),
              " *** can't find internal file `notes'\n");
    model::user_activity_seen = 1;
    take_undo_snapshot();
    EXPECT_EQ(snapshot_names(), std::vector<std::string>{"undo0"});
    EXPECT_EQ(run("undo list").rfind("undo0: 4c ", 0), 0u);
}

TEST_F(Snapshots, SavingReplacesAndAnEmptySceneRemoves) {
    rings(1);
    save_named_snapshot("-x");
    rings(1);
    prm::hincr = 45;
    save_named_snapshot("-x");
    EXPECT_EQ(knot_configuration_string(model::snapshot_map["-x"].knot), "4c:4c");
    EXPECT_EQ(model::snapshot_map["-x"].saved_hincr, 45);
    EXPECT_FALSE(model::snapshot_map["-x"].automatic);
    fresh_store();
    rings(1);
    save_named_snapshot("-x");
    run("delete all");
    prm::verbose = 2;
    EXPECT_EQ(output_of([] { save_named_snapshot("-x"); }), "removing -x (4c)\n");
    EXPECT_TRUE(model::snapshot_map.empty());
}

TEST_F(Snapshots, RestoreReplacesOrMerges) {
    add_component(circle(4), true, "a");
    model::component_table[0].cyl_rad = 0.4;
    prm::hincr = 33;
    save_named_snapshot("-s");

    // merge into two components: the copies come after them, named " (copy)"
    run("delete all");
    add_component(line(3), false, "p");
    add_component(line(3, 1.0, 2.0), false, "q");
    EXPECT_TRUE(restore_snapshot("-s", true, true, false));
    ASSERT_EQ(model::component_count, 3);
    EXPECT_STREQ(model::component_table[0].name, "p");
    EXPECT_STREQ(model::component_table[2].name, "a (copy)");
    EXPECT_EQ(model::component_table[2].cyl_rad, 0.4);
    EXPECT_EQ(prm::hincr, 120);
    EXPECT_TRUE(consistent());

    // no merge: the snapshot replaces the link, with its own settings
    EXPECT_TRUE(restore_snapshot("-s", false, true, false));
    ASSERT_EQ(model::component_count, 1);
    EXPECT_STREQ(model::component_table[0].name, "a");
    EXPECT_EQ(prm::hincr, 180);  // spread over the one component

    // merging into an empty scene replaces it
    run("delete all");
    EXPECT_TRUE(restore_snapshot("-s", true, true, false));
    EXPECT_EQ(model::component_count, 1);
    EXPECT_STREQ(model::component_table[0].name, "a");
}

TEST_F(Snapshots, MissingNamesAndRedoOfAnEmptyScene) {
    rings(1);
    const StoreState before = StoreState::take();
    prm::verbose = 0;
    EXPECT_EQ(output_of([] { EXPECT_FALSE(restore_snapshot("nothing", false, true, false)); }), "");
    prm::verbose = 1;
    EXPECT_EQ(output_of([] { EXPECT_FALSE(restore_snapshot("nothing", false, true, false)); }),
              " *** `nothing' not found (M)\n");
    EXPECT_EQ(output_of([] { EXPECT_FALSE(restore_snapshot("nothing", false, false, false)); }), "");
    EXPECT_TRUE(before.same_as_now());

    // restoring with a redo from an empty scene removes the old redo
    save_snapshot("redo", true);
    save_named_snapshot("-one");
    run("delete all");
    EXPECT_TRUE(restore_snapshot("-one", false, true, true));
    EXPECT_EQ(model::snapshot_map.count("redo"), 0u);
    EXPECT_EQ(model::component_count, 1);
    // restoring "redo" itself with a redo restores the old one and saves the scene
    rings(1);
    save_snapshot("redo", true);
    run("delete 1");
    EXPECT_TRUE(restore_snapshot("redo", false, true, true));
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(knot_configuration_string(model::snapshot_map["redo"].knot), "4c");
}

}  // namespace
