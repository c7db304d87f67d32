// The after-edit sequence installed at start-up clears the derived state of every
// library after an edit, and the drag bead follows the bead numbering.
#include <gtest/gtest.h>

#include "app/after_edit.h"
#include "fourd/spin_state.h"
#include "io/knot_file_state.h"
#include "model/conversions.h"
#include "model/current_link.h"
#include "model/store_edit.h"
#include "model/store_test_support.h"
#include "physics/relaxation_state.h"
#include "ui/bead_drag.h"

using namespace store_test;

namespace {

struct AfterEditSequence : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override {
        // The grabbed bead is a global kept beside the store, so it goes back to -1, no bead held,
        // before the next test.
        physics::grabbed_bead = -1;
        fresh_store();
    }
};

TEST_F(AfterEditSequence, AnEditClearsEveryLibrarysState) {
    EXPECT_EQ(model::after_edit_sequence, &run_after_edit_sequence);
    add_component(circle(6), true);
    add_component(circle(4, 1.0, 3.0), true);
    tag_bead_data();
    // Each value is first set away from its cleared state, so the checks after the delete cannot
    // pass on defaults alone.
    fourd::spin_plane_valid = 1;
    physics::anchors_captured = 1;
    model::knot_fraction_numerator = 3, model::knot_fraction_denominator = 5;
    io::loaded_iteration_count = 77;
    physics::rejected_move_count = 4;
    prm::zvareset = 0;
    delete_component(1);
    EXPECT_EQ(fourd::spin_plane_valid, 0);
    EXPECT_EQ(physics::anchors_captured, 0);
    EXPECT_EQ(model::knot_fraction_denominator, 0);
    // The loaded count is moved, not dropped: 77 goes to prm::iteration and its holder returns to
    // 0.
    EXPECT_EQ(prm::iteration, 77);
    EXPECT_EQ(io::loaded_iteration_count, 0);
    EXPECT_EQ(physics::rejected_move_count, 0);
    // Deleting component 1 takes the last four of ten beads, so bead 2 keeps its number and can
    // still be checked.
    EXPECT_EQ(model::bead_rmass[2], 1.0);
    EXPECT_EQ((int)prm::nbeads, 6);
    EXPECT_EQ(model::bead_velocities[2].x, model::bead_positions[2].x + 100);  // zvareset off
}

TEST_F(AfterEditSequence, TheDragBeadFollowsTheNumbering) {
    add_component(circle(6), true);
    add_component(circle(9, 1.0, 3.0), true);
    physics::grabbed_bead = 8;
    // Component 0 holds beads 0 to 5, so bead 8, in the second circle, becomes 8 - 6 = 2.
    delete_component(0);
    EXPECT_EQ(physics::grabbed_bead, 2);
    ASSERT_EQ(delete_bead_with_option(2, 1), 1);
    EXPECT_EQ(physics::grabbed_bead, -1);  // its bead went: the drag lets go
}

}  // namespace
