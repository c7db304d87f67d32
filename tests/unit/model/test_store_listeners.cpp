// The store's seams towards the layers above it: the renumber listeners get a true
// old-to-new map from every edit that renumbers or deletes beads, the listener lists
// keep their order, and the after-edit clean-up runs the installed sequence (or the
// model's own steps without one).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/current_link.h"
#include "model/store_edit.h"
#include "model/store_listeners.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

std::vector<BeadRenumbering> maps_seen;

struct Renumbering : ::testing::Test {
    std::vector<Point> old_positions;

    void SetUp() override {
        register_commands_once();
        fresh_store();
        maps_seen.clear();
        ASSERT_TRUE(bead_renumber_listeners.add("test recorder",
                                                [](const BeadRenumbering& m) { maps_seen.push_back(m); }));
    }
    void TearDown() override {
        bead_renumber_listeners.remove("test recorder");
        fresh_store();
    }
    // Three components: a closed ring of 8, an open rod of 5, a closed ring of 6.
    void three_components() {
        add_component(circle(8), true);
        add_component(line(5, 1.0, 10.0), false);
        add_component(circle(6, 2.0, 4.0), true);
        old_positions.assign(model::bead_positions, model::bead_positions + model::bead_count);
    }
    // The one map the edit reported: one entry per old bead, the given old beads
    // deleted, every other one at a distinct new index that holds its position.
    ::testing::AssertionResult one_map_deleting(const std::set<int>& deleted) {
        if (maps_seen.size() != 1)
            return ::testing::AssertionFailure() << maps_seen.size() << " maps reported";
        const BeadRenumbering& map = maps_seen.front();
        if (map.size() != old_positions.size())
            return ::testing::AssertionFailure()
                   << "map of " << map.size() << " entries for " << old_positions.size() << " old beads";
        std::set<int> targets;
        for (int b = 0; b < (int)map.size(); b++) {
            if (deleted.count(b)) {
                if (map[b] != -1)
                    return ::testing::AssertionFailure() << "deleted bead " << b << " -> " << map[b];
                continue;
            }
            const int n = map[b];
            if (n < 0 || n >= model::bead_count)
                return ::testing::AssertionFailure() << "bead " << b << " -> " << n;
            if (!targets.insert(n).second) return ::testing::AssertionFailure() << "two beads -> " << n;
            const Point &p = model::bead_positions[n], &q = old_positions[b];
            if (p.x != q.x || p.y != q.y || p.z != q.z)
                return ::testing::AssertionFailure() << "bead " << b << " -> " << n << ", which is elsewhere";
        }
        return consistent();
    }
};

std::set<int> range(int first, int last) {
    std::set<int> s;
    for (int b = first; b <= last; b++) s.insert(b);
    return s;
}

TEST_F(Renumbering, DeletingOneBead) {
    three_components();
    ASSERT_EQ(delete_bead_with_option(4, 1), 1);
    EXPECT_TRUE(one_map_deleting({4}));
    EXPECT_EQ(maps_seen[0][3], 3);
    EXPECT_EQ(maps_seen[0][5], 4);
}

TEST_F(Renumbering, DeletingComponentsAndEverything) {
    three_components();
    delete_component(1);
    EXPECT_TRUE(one_map_deleting(range(8, 12)));

    fresh_store();
    maps_seen.clear();
    three_components();
    delete_all_components();
    EXPECT_TRUE(one_map_deleting(range(0, 18)));

    fresh_store();
    maps_seen.clear();
    three_components();
    delete_open_components();
    EXPECT_TRUE(one_map_deleting(range(8, 12)));
}

TEST_F(Renumbering, KeepingOneComponent) {
    three_components();
    keep_only_component(2);
    std::set<int> gone = range(0, 12);
    EXPECT_TRUE(one_map_deleting(gone));
    EXPECT_EQ(maps_seen[0][13], 0);
}

TEST_F(Renumbering, SplittingKeepsEveryOldBeadAndAddsNone) {
    // every edge once (inserted beads, then montonize), and the even split of redux
    three_components();
    split_cylinders(SplitForm::every_edge);
    EXPECT_EQ(model::bead_count, 19 + 18);
    EXPECT_TRUE(one_map_deleting({}));
    EXPECT_EQ(maps_seen[0][1], 2);  // bead 1 now follows bead 0 and the bead of their edge

    fresh_store();
    maps_seen.clear();
    three_components();
    split_components_redux(3);
    EXPECT_EQ(model::bead_count, 19 + 2 * 18);
    EXPECT_TRUE(one_map_deleting({}));
    EXPECT_EQ(maps_seen[0][8], 24);  // the rod starts behind the ring's 8 x 3 beads
}

TEST_F(Renumbering, RemovingMarkedBeads) {
    three_components();
    std::fill(model::bead_marks, model::bead_marks + model::bead_count, 0);
    for (int b : {1, 3, 9, 15}) model::bead_marks[b] = 1;
    remove_marked_beads();
    EXPECT_TRUE(one_map_deleting({1, 3, 9, 15}));
    EXPECT_EQ(maps_seen[0][18], 14);
}

TEST_F(Renumbering, RefusedEditsReportNoMap) {
    three_components();
    keep_only_component(7);
    delete_component(9);
    EXPECT_EQ(delete_bead(40), 0);
    split_components_redux(1);
    EXPECT_TRUE(maps_seen.empty());
}

// The listener lists of the store call in registration order (or rank), and refuse a
// second listener of one name without dropping the first.
TEST(StoreListeners, OrderAndDuplicateNames) {
    std::string calls;
    ListenerList<const BeadRenumbering&> list;
    EXPECT_TRUE(list.add("first", [&](const BeadRenumbering&) { calls += "1"; }));
    EXPECT_TRUE(list.add("second", [&](const BeadRenumbering&) { calls += "2"; }));
    EXPECT_TRUE(list.add(
        "early", [&](const BeadRenumbering&) { calls += "0"; }, -1));
    EXPECT_FALSE(list.add("first", [&](const BeadRenumbering&) { calls += "x"; }));
    list.call({});
    EXPECT_EQ(calls, "012");

    // the store's own lists behave so: the start-up listeners are in place once
    register_commands_once();
    const size_t listeners = bead_renumber_listeners.size();
    EXPECT_GE(listeners, 2u);  // tangle holders, the grabbed bead
    EXPECT_FALSE(bead_renumber_listeners.add("tangle holders", [](const BeadRenumbering&) {}));
    EXPECT_FALSE(model::undo_listeners.add("tangle holders", [] {}));
    EXPECT_FALSE(bead_holders.add("tangle holders", [](int) { return true; }));
    EXPECT_EQ(bead_renumber_listeners.size(), listeners);
}

// A bead an entry of bead_holders holds is not deleted.
TEST_F(Renumbering, HeldBeadsStay) {
    three_components();
    ASSERT_TRUE(bead_holders.add("test", [](int bead) { return bead == 4; }));
    EXPECT_EQ(delete_bead_with_option(4, 1), 0);
    EXPECT_EQ(delete_bead_with_option(5, 1), 1);
    bead_holders.remove("test");
    EXPECT_TRUE(one_map_deleting({5}));
}

// reset_after_edit runs the installed sequence alone, once per edit; without one it
// runs the model's own steps.
struct AfterEdit : ::testing::Test {
    void (*saved)() = nullptr;
    void SetUp() override {
        register_commands_once();
        fresh_store();
        saved = model::after_edit_sequence;
    }
    void TearDown() override {
        model::after_edit_sequence = saved;
        fresh_store();
    }
};

std::vector<std::string> steps_run;

TEST_F(AfterEdit, TheInstalledSequenceRunsItsStepsInOrder) {
    ASSERT_NE(model::after_edit_sequence, nullptr);  // installed at start-up
    steps_run.clear();
    model::after_edit_sequence = [] {
        steps_run.push_back("first");
        write_store_mirrors();
        steps_run.push_back("mirrors " + std::to_string((int)prm::nbeads));
        steps_run.push_back("last");
    };
    add_component(circle(6), true);
    add_component(circle(5), true);
    delete_component(0);
    EXPECT_EQ(steps_run, (std::vector<std::string>{"first", "mirrors 5", "last"}));
}

TEST_F(AfterEdit, WithoutASequenceTheModelCleansUpAlone) {
    model::after_edit_sequence = nullptr;
    add_component(circle(6), true);
    tag_bead_data();
    model::knot_fraction_numerator = 3, model::knot_fraction_denominator = 5;
    prm::zvareset = 1;
    prm::dirty = prm::locdirty = 0;
    prm::nbeads = 0;
    reset_after_edit();
    EXPECT_EQ(model::knot_fraction_denominator, 0);
    EXPECT_EQ(model::bead_velocities[2].x, 0.0);
    EXPECT_EQ(model::bead_rmass[2], 1.0);
    EXPECT_EQ(prm::dirty, 1);
    EXPECT_EQ(prm::locdirty, 1);
    EXPECT_EQ((int)prm::nbeads, 6);
}

}  // namespace
