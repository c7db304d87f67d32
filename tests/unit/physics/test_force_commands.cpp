// The force, collision and motion commands through the interpreter: what they store
// where the step reads it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "model/bead_store.h"
#include "physics/force_commands.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"
#include "printed_text.h"

using physics_test::positions;
using physics_test::RelaxationTest;
using store_test::add_component;
using store_test::circle;

// Each case marks the whole table, runs one command and collects the beads whose marker is gone,
// so both missing and extra anchors show up.
TEST_F(RelaxationTest, AnchorCommandAnchorsTheBeadsOfItsWalk) {
    // The end of a walk is exclusive: 0 100 10 stops at 90. The walk from -7 in steps of 5 passes
    // -7 and -2 before it reaches 3.
    struct Case {
        const char* line;
        std::set<int> anchored;
    } cases[] = {
        {"anchor beads 0 100 10", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"anchor beads 115 200 2", {115, 117, 119}},  // the walk stops at the last bead
        {"anchor beads 5 9 0", {5, 6, 7, 8}},         // a step of 0 walks one by one
        {"anchor beads 5 9 -3", {5, 6, 7, 8}},
        {"anchor beads -7 20 5", {3, 8, 13, 18}},  // places below bead 0 are skipped
        {"anchor beads 50 10 1", {}},
        {"anchor other", {}},
    };
    add_component(circle(120, 10.0), true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        ASSERT_TRUE(ensure_anchor_table());
        // The marker tells overwritten entries from untouched ones, which works because no bead
        // has an x of -99. The table must exist before it is marked, hence the assertion above.
        for (int b = 0; b < model::bead_count; b++) physics::anchor_positions[b] = Point{-99, -99, -99};
        physics::anchors_captured = 0;
        execute_command_string(k.line);
        EXPECT_EQ(physics::anchors_captured, 1);  // also after a word other than beads
        std::set<int> anchored;
        for (int b = 0; b < model::bead_count; b++) {
            // x alone decides whether an entry was written; the y comparison then shows that the
            // anchor is the bead's own place.
            if (physics::anchor_positions[b].x == -99) continue;
            anchored.insert(b);
            EXPECT_EQ(physics::anchor_positions[b].y, model::bead_positions[b].y);
        }
        EXPECT_EQ(anchored, k.anchored);
    }
    // The last case left every entry at the marker, so matching positions can only come from this
    // command.
    execute_command_string("anchor");
    for (int b = 0; b < model::bead_count; b++)
        EXPECT_EQ(physics::anchor_positions[b].x, model::bead_positions[b].x);
}

TEST_F(RelaxationTest, ForceSixtyFourMovesOnlyZFromTheNextStep) {
    add_component(circle(12, 1.0), true);
    // Heights repeat as 0, 0.1, 0.2, so neighbouring beads differ in z and the link is not flat.
    for (int b = 0; b < model::bead_count; b++) model::bead_positions[b].z = 0.1 * (b % 3);
    unit_masses();
    execute_command_string("force 64");
    EXPECT_EQ(physics::dynamics_mode, 64);
    const std::vector<Point> before = positions();
    steps(1);
    // The mode is checked right after the command, the move function only once a step has run.
    EXPECT_EQ(physics::relax_move_function, &z_only_step_move);
    for (int b = 0; b < model::bead_count; b++) {
        EXPECT_EQ(model::bead_positions[b].x, before[b].x);
        EXPECT_EQ(model::bead_positions[b].y, before[b].y);
    }
    execute_command_string("force");  // only reports
    EXPECT_EQ(physics::dynamics_mode, 64);
}

TEST_F(RelaxationTest, VelocityCommandSetsTheSelection) {
    // This component holds beads 0 to 2 and the next one 3 to 7, eight in all.
    add_component({{0, 0, 0}, {3, 4, 0}, {0, 0, -2}}, false);
    add_component(circle(5, 2.0), true);
    for (int b = 0; b < model::bead_count; b++) model::bead_velocities[b] = Point{7, 7, 7};
    // Each bead gets speed 2 along its direction from the origin: (3, 4, 0) has length 5, which
    // gives 2 * 3/5 = 1.2 and 2 * 4/5 = 1.6.
    execute_command_string("velocity radial 2 comp 0");
    EXPECT_EQ(point_length(model::bead_velocities[0]), 0.0);  // at the origin: no direction
    EXPECT_DOUBLE_EQ(model::bead_velocities[1].x, 1.2);
    EXPECT_DOUBLE_EQ(model::bead_velocities[1].y, 1.6);
    EXPECT_DOUBLE_EQ(model::bead_velocities[2].z, -2.0);
    EXPECT_EQ(model::bead_velocities[3].x, 7.0);  // the other component keeps its velocities

    execute_command_string("velocity 1 0 0 comp last");
    for (int b = 3; b < model::bead_count; b++) EXPECT_EQ(model::bead_velocities[b].x, 1.0) << b;
    EXPECT_EQ(model::bead_velocities[2].x, 0.0);

    // errors change nothing, even after a valid option
    const std::vector<Point> kept(model::bead_velocities, model::bead_velocities + model::bead_count);
    // In order: bead 8 is past the last bead 7, component 2 does not exist, an unknown word
    // follows, the component number is missing, and a bad second selection follows a good one.
    for (const char* line :
         {"velocity 5 5 5 bead 0 8", "velocity 5 5 5 comp 1 2", "velocity 5 5 5 bead 1 1 sideways",
          "velocity 5 5 5 comp", "velocity 5 5 5 bead 1 1 bead -2"}) {
        SCOPED_TRACE(line);
        PrintedText printed;
        execute_command_string(line);
        EXPECT_NE(printed.text(), "");
        for (int b = 0; b < model::bead_count; b++) EXPECT_EQ(model::bead_velocities[b].x, kept[b].x) << b;
    }
    // The range includes both its ends, so beads 4, 5 and 6 change.
    execute_command_string("velocity 0 -1 0 bead 6 4");  // either order
    for (int b = 0; b < model::bead_count; b++)
        EXPECT_EQ(model::bead_velocities[b].y, b >= 4 && b <= 6 ? -1.0 : kept[b].y);
}

TEST_F(RelaxationTest, CollisionWordsAndTheDefaults) {
    prm::verbose = 1;
    struct Case {
        const char* line;
        unsigned mode;
        const char* ends_with;
    } cases[] = {
        {"collision f", 4, "Collision constraint set to: fast no collisions.\n"},
        {"collision n", 2, "Collision constraint set to: no collisions.\n"},
        {"coll al", 1, "Collision constraint set to: allow collisions.\n"},
        {"collision x", 1, "Collision constraint set to: allow collisions.\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        PrintedText printed;
        execute_command_string(k.line);
        EXPECT_EQ(physics::collision_mode, k.mode);
        const std::string text = printed.text();
        const std::string tail = k.ends_with;
        // Without this guard a shorter text would make the unsigned subtraction below wrap and
        // substr throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    }
    // the defaults print nothing and restore every setting of the module
    execute_command_string("selfavoid 0 0 0");
    // Together with the collision mode 1 left by the last case, these move the settings away from
    // their defaults, so the reset has something to restore.
    physics::dynamics_mode = 1;
    physics::relax_move_function = undamped_step_move;
    {
        PrintedText printed;
        reset_relaxation_defaults();
        EXPECT_EQ(printed.text(), "");
    }
    EXPECT_EQ(prm::verbose, 1);
    EXPECT_EQ(physics::collision_mode, 4u);
    EXPECT_EQ(physics::dynamics_mode, 2);
    EXPECT_EQ(physics::relax_move_function, &damped_step_move);
    for (int slot : physics::self_avoid_slots) EXPECT_EQ(slot, 1);
    PrintedText printed;
    // The two values fill the first slots; the other four keep the 1 from the reset, and all six
    // are printed.
    execute_command_string("selfavoid 0 0");
    EXPECT_EQ(printed.text(), "0 0 1 1 1 1\n");
}
