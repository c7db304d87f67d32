// Relaxation runs and their commands without graphics: go, ago, rmsgo, safe, snaff,
// bswap, fmax; the bead-removal clearance test; the module defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/home.h"
#include "model/bead_store.h"
#include "physics/bead_removal.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"
#include "temp_folder.h"

using physics_test::positions;
using physics_test::RelaxationTest;
using physics_test::same_points;
using store_test::add_component;
using store_test::circle;
using store_test::run;

// Without graphics the whole run happens inside run(), so the step count and the running flag can
// be checked as soon as it returns.
TEST_F(RelaxationTest, GoAndAgoWithoutGraphicsRunBlocking) {
    add_component(circle(20, 3.0), true);
    // Each line is paired with the number of steps it must take. Counts of 0 and -5 still take one
    // step, and "until 3 100" stops at 3 steps, well before its 100 seconds.
    struct Case {
        const char* line;
        int steps;
    } cases[] = {{"go", 1},   {"ago", 1},   {"go 5", 5},          {"ago 4", 4},
                 {"go 0", 1}, {"go -5", 1}, {"go until 3 100", 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // The counter keeps growing from case to case, so each case is measured from its own
        // start.
        const int before = prm::iteration;
        run(k.line);
        EXPECT_EQ(prm::iteration, before + k.steps);
        EXPECT_EQ(physics::relaxation_running, 0);
    }
    // the step that reaches ittarget ends even a very long run at once
    prm::ittarget = prm::iteration + 3;
    run("go forever");
    EXPECT_EQ(prm::iteration, prm::ittarget);
}

// The words beadlimit and setlimit only store a setting. The zero counter checked further down
// covers all the commands before it.
TEST_F(RelaxationTest, GoSettingsWordsRunNothing) {
    add_component(circle(20, 3.0), true);
    EXPECT_EQ(run("go beadlimit 10"), "");
    EXPECT_EQ(physics::relax_bead_limit, 10);
    // The bare word is read back at verbose 2, then the level returns to 1 for the remaining
    // commands.
    prm::verbose = 2;
    EXPECT_EQ(run("go beadlimit"), "relaxation bead limit set to 10\n");
    prm::verbose = 1;
    EXPECT_EQ(run("go setlimit 25"), "");
    // 25 steps per second are kept as the interval between steps: 1 / 25 = 0.04 seconds.
    EXPECT_DOUBLE_EQ(physics::fps_limit_interval, 0.04);
    EXPECT_EQ(run("go 100 limit 0"), "");  // a rate of 0 starts nothing
    EXPECT_EQ(prm::iteration, 0);
    EXPECT_EQ(run("go until 2 50"), "Relaxing for 2 iterations or 50.0 seconds, whichever is less\n");
    EXPECT_EQ(prm::iteration, 2);
    // without graphics the bead limit does not apply
    run("go 2");
    // The ring has 20 beads, twice the limit of 10 set above, yet both steps run: 2 + 2 = 4.
    EXPECT_EQ(prm::iteration, 4);
}

// "rmsgo init" saves the positions, and "rmsgo x" then steps until the displacement from them
// reaches x or the timeout passes.
TEST_F(RelaxationTest, RmsgoMeasuresFromTheSavedPositions) {
    // The store is still empty here, so there is nothing to save and the command refuses.
    EXPECT_EQ(run("rmsgo init"), " *** too few beads!\n");
    add_component(circle(20, 3.0), true);
    EXPECT_EQ(run("rmsgo timeout 30"), "rmsgo timeout set to 30.00 seconds\n");
    EXPECT_EQ(run("rmsgo timeout"), "rmsgo timeout set to 30.00 seconds\n");
    run("rmsgo init");
    // A distance of 0 is already reached before the first step, so none is taken.
    EXPECT_EQ(run("rmsgo 0"), "0 steps\n");
    EXPECT_EQ(prm::iteration, 0);
    const std::string out = run("rmsgo 0.05");
    EXPECT_GT(prm::iteration, 0);
    // The counter stood at 0 before this run, so it equals the number of steps the message must
    // name, with the singular form for exactly one.
    EXPECT_EQ(out, std::to_string(prm::iteration) + (prm::iteration == 1 ? " step\n" : " steps\n"));
    // The displacement grows in whole steps and may overshoot, hence "at least" and not "equal".
    EXPECT_GE(compute_displacement_from_saved(), 0.05);
    EXPECT_EQ(physics::relaxation_running, 0);

    // a link that does not move runs into the timeout
    prm::mechforce = prm::elecforce = 0;
    // With both forces at zero the link never gets 0.5 away, so a short timeout keeps the test
    // quick.
    run("rmsgo timeout 0.05");
    run("rmsgo init");
    const std::string timed_out = run("rmsgo 0.5");
    // rfind with position 0 tests for a prefix. The text after it is not compared, because the
    // elapsed time differs from run to run.
    EXPECT_EQ(timed_out.rfind("timed out after ", 0), 0u) << timed_out;
    EXPECT_EQ(physics::relaxation_running, 0);
    // The timeout is a global, so the very short value must not stay in force after this test.
    physics::rmsgo_timeout = 4.0;
}

TEST_F(RelaxationTest, SafeAndUnsafePositions) {
    add_component(circle(12, 1.0), true);
    EXPECT_EQ(run("safe"), "Current position is safe.\n");
    EXPECT_EQ(run("safe -s"), "true\n");
    // a second ring through the first one's edge 0-1, closer than close
    add_component({{0.95, 0.2, -0.5}, {0.95, 0.2, 0.5}, {2, 0, 0}}, true);
    // At y = 0.2 the edge from (1, 0) to (0.866, 0.5) has x = 0.946, so the new strand at x = 0.95
    // passes it at less than 0.004.
    EXPECT_FALSE(is_position_safe());
    EXPECT_EQ(run("safe"), "Current position is not safe.\n");
    EXPECT_EQ(run("safe -s"), "false\n");
    // its own close pairs count only while the component's self-avoid slot is on
    store_test::fresh_store(400, 20);
    // Bead 4 lies about 0.07 from edge 0-1 of its own component: the root of 0.05 squared plus
    // 0.05 squared.
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, -0.05, 0.05}, {0.5, -1, 0}}, true);
    EXPECT_FALSE(is_position_safe());
    // No bead moves between the two checks, so the slot alone turns the answer round.
    physics::self_avoid_slots[0] = 0;
    EXPECT_TRUE(is_position_safe());
}

TEST_F(RelaxationTest, FmaxFindsTheLargestForce) {
    // On an empty store the message carries -1 and -102 in place of a force and a bead number.
    EXPECT_EQ(run("fmax"), "Maximum force of -1.000000 on bead -102.\n");
    add_component(circle(6, 1.0), true);
    // The forces are written straight into the store and no step runs, so fmax must read them as
    // they stand. (3, 4, 0) has length 5.
    model::bead_forces[2] = Point{3, 4, 0};
    model::bead_forces[4] = Point{0, 5, 0};  // a tie: the first bead wins
    EXPECT_EQ(run("fmax"), "Maximum force of 5.000000 on bead 2.\n");
    EXPECT_EQ(run("fmax s"), "Maximum force of 5.000000 on bead 2 (`fmax' set).\n");
    // The "s" form also stores the force it found in prm::fmax.
    EXPECT_DOUBLE_EQ(prm::fmax, 5.0);
}

TEST_F(RelaxationTest, BswapExchangesStoreArrays) {
    add_component(circle(6, 1.0), true);
    const std::vector<Point> before = positions();
    // Each velocity carries its bead number in x, so after the swap position 3 must read 3.0.
    for (int b = 0; b < model::bead_count; b++) model::bead_velocities[b] = Point{double(b), 0, 0};
    // Both flags are cleared first, so whatever is set afterwards was raised by the command.
    prm::dirty = prm::locdirty = 0;
    run("bswap vel loc");
    EXPECT_EQ(model::bead_positions[3].x, 3.0);
    EXPECT_EQ(model::bead_velocities[3].x, before[3].x);
    EXPECT_EQ(prm::locdirty, 1);
    // Swapping the same two arrays again undoes the first swap, so the original positions must
    // return exactly.
    run("bswap l v");  // the order of the words does not matter
    EXPECT_TRUE(same_points(before, positions()));
    prm::dirty = prm::locdirty = 0;
    // Neither array holds positions, so dirty is raised while locdirty stays 0.
    run("bswap spare acc");
    EXPECT_EQ(prm::dirty, 1);
    EXPECT_EQ(prm::locdirty, 0);
    // These are the same array twice, an unknown name, one name and no name. A refused command
    // must leave the positions alone.
    for (const char* bad : {"bswap loc loc", "bswap x v", "bswap loc", "bswap"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad), " *** Unknown or bad arguments.\n");
        EXPECT_TRUE(same_points(before, positions()));
    }
}

TEST_F(RelaxationTest, SnaffWritesATracePicture) {
    const TempFolder temp("pxsnaff");
    const std::filesystem::path folder = temp.path();
    ASSERT_FALSE(folder.empty());
    // The working directory belongs to the whole process, so it is remembered here and put back
    // once the command has run.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::vector<std::string> saved_write_path = core::write_path;
    core::write_path = {"."};
    // The picture has one column per bead, so 100 beads give the width of 100.
    add_component(circle(100, 6.0), true);
    const std::string out = run("snaff trace");
    // The folder and write path go back before any check, so a failing ASSERT cannot leave them
    // changed.
    std::filesystem::current_path(previous);
    core::write_path = saved_write_path;
    EXPECT_EQ(out,
              "Writing a PPM trace image file of size 100x40 pixels, 2 relaxation steps per row.\n"
              "- 50% \t- 100% \t\nImage data written to file `trace.ppm'.\n");
    // 40 rows at 2 steps per row make 80 steps.
    EXPECT_EQ(prm::iteration, 80);
    std::ifstream in(folder / "trace.ppm", std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = "P6\n100 40\n255\n";
    // Three bytes per pixel follow the header. This is an ASSERT because the checks below index
    // into the data.
    ASSERT_EQ(data.size(), header.size() + 100 * 40 * 3);
    EXPECT_EQ(data.substr(0, header.size()), header);
    // the first pixel is bead 0 at the start, (6, 0, 0): each byte 254 (coordinate + 10) 0.05
    EXPECT_EQ((unsigned char)data[header.size()], 203);
    // A coordinate of 0 gives 254 * 10 * 0.05 = 127, and 6 gives 203.2, cut to 203. The cast
    // matters because plain char may be signed.
    EXPECT_EQ((unsigned char)data[header.size() + 1], 127);
    EXPECT_EQ((unsigned char)data[header.size() + 2], 127);
}

TEST_F(RelaxationTest, BeadRemovalClearanceWalksToTheMidpoint) {
    // bead 1 of a bent open chain can straighten out
    add_component({{0, 0, 0}, {0.5, 0.5, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    // The neighbours sit at (0, 0, 0) and (1, 0, 0), so the bead walks from y = 0.5 towards (0.5,
    // 0, 0) and stays there on success.
    EXPECT_EQ(bead_removal_is_clear(1, 0), 1);
    EXPECT_NEAR(model::bead_positions[1].y, 0.0, 0.1);
    // a strand of another component across its way blocks it; the bead goes back
    store_test::fresh_store(400, 20);
    add_component({{0, 0, 0}, {0.5, 0.5, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    add_component({{0.5, 0.25, -1}, {0.5, 0.25, 1}, {3, 3, 3}}, true);
    const Point before = model::bead_positions[1];
    // The blocking strand runs along z at (0.5, 0.25), halfway down the bead's path.
    EXPECT_EQ(bead_removal_is_clear(1, 0), 0);
    // The comparison is exact: a blocked bead must get back its very own coordinates, not a
    // rounded copy.
    EXPECT_EQ(model::bead_positions[1].x, before.x);
    EXPECT_EQ(model::bead_positions[1].y, before.y);
}

TEST_F(RelaxationTest, ModuleDefaults) {
    // Every setting checked below is first given a value other than its default, so a reset that
    // skips one is caught.
    prm::power = 2, prm::charge = 1, prm::tinc = 1, prm::hooke = 3;
    physics::dynamics_mode = 1, physics::collision_mode = 1, physics::relax_bead_limit = 7,
    physics::pulled_bead = 4;
    physics::self_avoid_slots[3] = 0;
    physics::relax_move_function = undamped_step_move;
    prm::verbose = 1;
    EXPECT_EQ(store_test::output_of([] { reset_relaxation_defaults(); }), "");
    EXPECT_EQ(prm::power, 5.0);
    EXPECT_EQ(prm::charge, 15.0);
    EXPECT_EQ(prm::tinc, 15.0);
    EXPECT_EQ(prm::hooke, 1.0);
    EXPECT_EQ(physics::dynamics_mode, 2);
    EXPECT_EQ(physics::collision_mode, 4u);
    EXPECT_EQ(physics::relax_bead_limit, 3000);
    EXPECT_EQ(physics::pulled_bead, -1);
    EXPECT_EQ(physics::self_avoid_slots[3], 1);
    EXPECT_EQ(physics::relax_move_function, &damped_step_move);
}
