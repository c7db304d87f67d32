// Tangle holders keep their beads through the store's edits: their numbers follow every
// renumbering, a holder that loses a bead goes, a held bead is not deleted and `undo`
// drops them all.
#include <gtest/gtest.h>

#include "model/conversions.h"
#include "model/store_edit.h"
#include "model/store_test_support.h"
#include "tangles/tangle_holder_records.h"
#include "tangles/tangle_holder_renumbering.h"

using namespace store_test;

namespace {

struct TangleHolderRenumbering : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        ensure_tangle_holder_table();
        tangles::tangle_holder_count = 0;
        // two open rods of 4 and a ring of 6 between them; holders on the rods' ends
        add_component(line(4), false);
        add_component(circle(6, 2.0, 5.0), true);
        add_component(line(4, 1.0, 9.0), false);
        tangles::tangle_holders[0] = TangleHolder{{0, 3, 10, 13}};
        tangles::tangle_holders[1] = TangleHolder{{13, 10, 3, 0}};
        tangles::tangle_holder_count = 2;
    }
    void TearDown() override {
        tangles::tangle_holder_count = 0;
        fresh_store();
    }
    static std::vector<int> beads_of(int h) {
        return std::vector<int>(tangles::tangle_holders[h].beads, tangles::tangle_holders[h].beads + 4);
    }
};

TEST_F(TangleHolderRenumbering, HoldersFollowEveryRenumberingEdit) {
    split_components_redux(2);  // rod 4 -> 7 beads, ring 6 -> 12
    ASSERT_EQ(tangles::tangle_holder_count, 2);
    EXPECT_EQ(beads_of(0), (std::vector<int>{0, 6, 19, 25}));
    EXPECT_EQ(beads_of(1), (std::vector<int>{25, 19, 6, 0}));

    delete_component(1);  // the ring goes, the second rod moves down
    EXPECT_EQ(beads_of(0), (std::vector<int>{0, 6, 7, 13}));
    EXPECT_EQ(delete_bead_with_option(6, 1), 0);  // held
    EXPECT_EQ(delete_bead_with_option(3, 1), 1);
    EXPECT_EQ(beads_of(0), (std::vector<int>{0, 5, 6, 12}));
}

TEST_F(TangleHolderRenumbering, AHolderThatLosesABeadGoes) {
    tangles::tangle_holders[1] = TangleHolder{{3, 0, 0, 3}};
    keep_only_component(0);
    // the first holder lost the second rod; the other one moves up unchanged
    ASSERT_EQ(tangles::tangle_holder_count, 1);
    EXPECT_EQ(beads_of(0), (std::vector<int>{3, 0, 0, 3}));

    SetUp();
    tangles::tangle_holders[1] = TangleHolder{{0, 3, 4, 5}};  // holds beads of the ring
    follow_bead_renumbering({0, 1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_EQ(tangles::tangle_holder_count, 1);
    EXPECT_EQ(beads_of(0), (std::vector<int>{0, 3, 9, 12}));

    follow_bead_renumbering({0, 1, 2});  // bead 3 and up are not in the map
    EXPECT_EQ(tangles::tangle_holder_count, 0);
}

TEST_F(TangleHolderRenumbering, DeleteAllAndUndoDropEveryHolder) {
    delete_all_components();
    EXPECT_EQ(tangles::tangle_holder_count, 0);

    SetUp();
    model::user_activity_seen = 1;
    ASSERT_TRUE(take_undo_snapshot());
    model::last_undo_time = -100;  // a first step back, not a repeat
    undo_backend("");
    EXPECT_EQ(tangles::tangle_holder_count, 0);
}

}  // namespace
