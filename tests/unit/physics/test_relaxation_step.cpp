// The relaxation step: the clamp, the integrators, the collision procedure (and the
// pruned index against the full scan), walls and the step counter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/random.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "physics/collision_index.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"
#include "physics/utility_sphere.h"

using physics_test::positions;
using physics_test::RelaxationTest;
using physics_test::same_points;
using store_test::add_component;
using store_test::circle;

TEST_F(RelaxationTest, DisplacementIsClampedToMaxDr) {
    // a long spring: dt * force is far longer than max-dr
    add_component({{0, 0, 0}, {3, 4, 0}}, false);
    // Mode 1 makes no collision test, so the clamp alone limits the move.
    physics::collision_mode = 1;
    steps(1);
    EXPECT_NEAR(point_length(model::bead_positions[0]), prm::max_dr, 1e-15);
    // The spring points along (3, 4, 0), so x / y must stay 3 / 4 = 0.75. Clamping each coordinate
    // by itself would lose this direction.
    EXPECT_NEAR(model::bead_positions[0].x / model::bead_positions[0].y, 0.75, 1e-12);  // along the force
    EXPECT_GT(model::bead_positions[0].x, 0.0);
}

TEST_F(RelaxationTest, ZOnlyMovesAndModeThreeKeepsTheMoveFunction) {
    add_component(circle(12, 1.0), true);
    // Heights of 0, 0.1 and 0.2 in turn take the ring out of its plane. A flat ring would feel no
    // force along z and nothing would move.
    for (int b = 0; b < model::bead_count; b++) model::bead_positions[b].z = 0.1 * (b % 3);
    // Mode 64 puts z_only_step_move in force. Mode 3 below chooses no function of its own and so
    // goes on with it.
    physics::dynamics_mode = 64;
    const std::vector<Point> before = positions();
    steps(1);
    physics::dynamics_mode = 3;  // keeps z_only_step_move
    steps(2);
    EXPECT_EQ(physics::relax_move_function, &z_only_step_move);
    bool z_changed = false;
    for (int b = 0; b < model::bead_count; b++) {
        // Exact equality is meant: x and y must come through the steps untouched, not merely
        // close.
        EXPECT_EQ(model::bead_positions[b].x, before[b].x);
        EXPECT_EQ(model::bead_positions[b].y, before[b].y);
        z_changed |= model::bead_positions[b].z != before[b].z;
    }
    EXPECT_TRUE(z_changed);
}

// A refused move leaves the position alone, but the velocity already raised for it is not taken
// back.
TEST_F(RelaxationTest, RefusedUndampedMoveKeepsTheRaisedVelocity) {
    add_component(circle(8, 1.0), true);
    add_component(circle(8, 1.0, 0.0, 5.0), true);
    prm::close = 100;  // every segment is too close to the other ring
    physics::dynamics_mode = 1;
    const std::vector<Point> before = positions();
    steps(1);
    // The count covers both rings, so not one bead got through.
    EXPECT_EQ(physics::rejected_move_count, model::bead_count);
    EXPECT_TRUE(same_points(before, positions()));
    // The expected velocity is one step's gain, dt times force, although no bead has moved.
    for (int b = 0; b < model::bead_count; b++)
        EXPECT_NEAR(model::bead_velocities[b].x, physics::relax_dt * model::bead_forces[b].x, 1e-15) << b;

    // collision mode 1 tests nothing; an unknown mode moves nothing
    physics::collision_mode = 1;
    // prm::close is still 100, so it is the mode that lets the moves through now.
    steps(1);
    EXPECT_EQ(physics::rejected_move_count, 0);
    EXPECT_FALSE(same_points(before, positions()));
    const std::vector<Point> now = positions();
    physics::collision_mode = 3;
    const int iteration = prm::iteration;
    steps(1);
    EXPECT_TRUE(same_points(now, positions()));
    // The step is counted even though no bead moved.
    EXPECT_EQ(prm::iteration, iteration + 1);
}

// Two tight interlocked rings with a large clearance: many moves are refused. The full
// scan (mode 2) and the pruned index (mode 4) must give the very same run.
TEST_F(RelaxationTest, CollisionModesTwoAndFourGiveTheSameRun) {
    auto build = [] {
        add_component(circle(40, 1.0), true, "a");
        std::vector<Point> ring = circle(40, 1.0, 0.0, 1.0);
        // Swapping y and z stands the second ring upright, at right angles to the first.
        for (Point& p : ring) std::swap(p.y, p.z);
        add_component(ring, true, "b");
        add_component({{0.2, -0.3, 0.1}, {0.5, 0.4, -0.2}, {0.6, 0.9, 0.3}}, false, "c");
        unit_masses();
        prm::close = 0.25;
        physics::self_avoid_slots[2] = 0;  // the open chain may cross itself
    };
    std::vector<std::vector<Point>> runs;
    std::vector<std::vector<int>> refusals;
    for (unsigned mode : {2u, 4u}) {
        // SetUp is called by hand so that the second mode starts from a fresh store. Without it
        // the link would be added to the one left by the first run.
        SetUp();
        build();
        physics::collision_mode = mode;
        runs.emplace_back();
        refusals.emplace_back();
        for (int k = 0; k < 40; k++) {
            steps(1);
            // The counter holds the refusals of the latest step only, so it is collected after
            // each one.
            refusals.back().push_back(physics::rejected_move_count);
        }
        runs.back() = positions();
    }
    EXPECT_TRUE(same_points(runs[0], runs[1]));
    // Comparing step by step also shows a difference that would cancel out in the total.
    EXPECT_EQ(refusals[0], refusals[1]);
    int total = 0;
    for (int r : refusals[0]) total += r;
    // Without a single refusal the two modes would agree trivially and the test would prove
    // nothing.
    EXPECT_GT(total, 0);
}

// The index against the full scan on random links, random proposals and random moves.
TEST_F(RelaxationTest, CollisionIndexDecidesAsTheFullScan) {
    // A fixed seed makes every run use the same links and trials, so a failing trial number can be
    // found again.
    sRand(1022);
    for (int c = 0; c < 5; c++) {
        std::vector<Point> walk;
        Point p;
        point_random_in_cube(p, 3.0);
        const int n = 3 + (int)random_integer(0, 40);
        for (int k = 0; k < n; k++) {
            Point d;
            point_random_unit(d);
            point_scale(d, d, 0.5);
            point_add(p, p, d);
            walk.push_back(p);
        }
        // Closed and open components alternate, so beads with and without a missing neighbour are
        // both tried.
        add_component(walk, c % 2 == 0);
    }
    add_component({{0, 0, 0}}, false);
    // In a closed component of two beads, next and previous are the same bead.
    add_component({{1, 1, 1}, {1.2, 1, 1}}, true);
    physics::self_avoid_slots[1] = 0;
    prm::close = 0.4;
    CollisionIndex index;
    // The index is built once. From here on only bead_moved keeps it in step with the store.
    index.build();
    int clear = 0, blocked = 0;
    for (int trial = 0; trial < 4000; trial++) {
        const int b = (int)random_integer(0, model::bead_count);
        const int c = find_component_of_bead(b);
        Point q, d;
        point_random_unit(d);
        point_scale(d, d, random_uniform(0, 0.6));
        point_add(q, model::bead_positions[b], d);
        const bool one = trial % 3 == 0;
        // Every third trial tests a single edge, with -1 standing for the absent second neighbour.
        const int n1 = model::bead_next[b], n2 = one ? -1 : model::bead_prev[b];
        // Moving a bead moves the edges to both neighbours, so the full scan must pass each of
        // them.
        const bool want = collision_check_move(q, b, n1, c) && (one || collision_check_move(q, b, n2, c));
        // An ASSERT, so the loop stops at the first disagreement and names its trial and bead.
        ASSERT_EQ(index.move_is_clear(q, b, n1, n2, c), want) << "trial " << trial << " bead " << b;
        (want ? clear : blocked)++;
        if (trial % 2 == 0) {  // accept the move, as the step does
            model::bead_positions[b] = q;
            // The call takes only the bead number, so the new position must already be in the
            // store.
            index.bead_moved(b);
        }
    }
    // Both answers must turn up often, or an index that always gave the same one could pass.
    EXPECT_GT(clear, 100);
    EXPECT_GT(blocked, 100);
}

TEST_F(RelaxationTest, WallsByKind) {
    add_component({{0, -10.5, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 7}}, true);
    // Every kind of wall starts from the same four beads, each moving at -1 along y. Bead 3 has
    // r-mass 0.
    auto reset_beads = [] {
        const Point start[4] = {{0, -10.5, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 7}};
        for (int b = 0; b < 4; b++) {
            model::bead_positions[b] = start[b];
            model::bead_velocities[b] = Point{0, -1, 0};
            model::bead_rmass[b] = b == 3 ? 0.0 : 1.0;
        }
    };
    // With radius 6, beads 0 (10.5 from the centre) and 3 (7) are outside, while beads 1 and 2 (4)
    // are inside.
    utility_sphere_radius = 6.0;
    utility_sphere_centre = Point{};
    prm::walvalue = -10.0;

    reset_beads();
    // The wall lies at y = -10. Bead 0 is mirrored from -10.5 to -9.5 and its velocity turned
    // round, while bead 1 above the wall keeps its own.
    prm::walindex = 1;
    apply_wall();
    EXPECT_DOUBLE_EQ(model::bead_positions[0].y, -9.5);
    EXPECT_DOUBLE_EQ(model::bead_velocities[0].y, 1.0);
    EXPECT_DOUBLE_EQ(model::bead_velocities[1].y, -1.0);

    reset_beads();
    prm::walindex = 101;  // confinement: bead 0 (outside, r-mass 1) comes in, bead 3 (r-mass 0) stays
    apply_wall();
    // The bead lands just inside the sphere: 6 - 0.01 = 5.99. Exclusion below puts bead 2 at 6.01
    // in the same way.
    EXPECT_NEAR(point_length(model::bead_positions[0]), 5.99, 1e-12);
    EXPECT_DOUBLE_EQ(model::bead_positions[3].z, 7.0);

    reset_beads();
    prm::walindex = 102;  // exclusion: bead 2 goes out; bead 1 sits at the centre and has no ray
    apply_wall();
    EXPECT_NEAR(model::bead_positions[2].x, 6.01, 1e-12);
    EXPECT_EQ(point_length(model::bead_positions[1]), 0.0);

    reset_beads();
    // This kind turns round the velocity of bead 0 outside the sphere and leaves bead 2 inside it
    // alone.
    prm::walindex = 103;
    apply_wall();
    EXPECT_DOUBLE_EQ(model::bead_velocities[0].y, 1.0);
    EXPECT_DOUBLE_EQ(model::bead_velocities[2].y, -1.0);

    reset_beads();
    prm::walindex = 104;
    prm::par0 = 2.0;
    apply_wall();
    EXPECT_DOUBLE_EQ(model::bead_velocities[0].y, 2.0);  // -par0 times the unit position (0, -1, 0)
    // Bead 3 has unit position (0, 0, 1), so it gets -2 along z even with r-mass 0. Bead 2,
    // inside, keeps its velocity.
    EXPECT_DOUBLE_EQ(model::bead_velocities[3].z, -2.0);
    EXPECT_DOUBLE_EQ(model::bead_velocities[2].y, -1.0);

    reset_beads();
    // Here bead 0 stays where it is, although it is beyond both the plane and the sphere.
    prm::walindex = 100;
    apply_wall();
    EXPECT_DOUBLE_EQ(model::bead_positions[0].y, -10.5);
}

TEST_F(RelaxationTest, IttargetEndsTheRunAndCentringFollowsTheStep) {
    add_component(circle(10, 2.0, 0.0, 3.0), true);
    prm::iteration = 7;
    // The target is one step away, so the first call reaches 8 and clears the running flag itself.
    prm::ittarget = 8;
    physics::relaxation_running = 1;
    relaxation_step();
    EXPECT_EQ(prm::iteration, 8);
    EXPECT_EQ(physics::relaxation_running, 0);
    relaxation_step();  // stopped: nothing happens
    EXPECT_EQ(prm::iteration, 8);

    // The target moves far off, so that it does not end the next step.
    prm::ittarget = 2000000000;
    prm::fixcofm = 1;
    steps(1);
    Point sum{};
    for (int b = 0; b < model::bead_count; b++) point_add(sum, sum, model::bead_positions[b]);
    // The centre is the sum divided by the bead count, so a zero sum means a centred link.
    // Centring before the moves could leave an offset.
    EXPECT_NEAR(point_length(sum), 0.0, 1e-12);
}

TEST_F(RelaxationTest, IterationCountStopsAtTheLargestInt) {
    // a knot file may start the count anywhere; a step past the largest int keeps it there
    add_component(circle(10, 2.0, 0.0, 3.0), true);
    // Adding one to the largest int would overflow, which is undefined for a signed type, so the
    // step must hold the count.
    prm::iteration = std::numeric_limits<int>::max();
    // The count is already past this target, so the same step must also end the run.
    prm::ittarget = 2000000000;
    physics::relaxation_running = 1;
    relaxation_step();
    EXPECT_EQ(prm::iteration, std::numeric_limits<int>::max());
    EXPECT_EQ(physics::relaxation_running, 0);
}

TEST_F(RelaxationTest, ClusteredBeadsMoveTogether) {
    add_component({{0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}, {3, 0, 0}}, false);
    add_component({{0, 2, 0}, {1, 2.5, 0}, {2, 2, 0}}, false);
    unit_masses();
    ASSERT_EQ(allocate_cluster_array(), 1);
    // beads 3 and 4 glued into cluster 1 at one point, their neighbours marked -1
    model::bead_positions[4] = model::bead_positions[3];
    // Bead 3 ends the first chain and bead 4 starts the second, so their outer neighbours are
    // beads 2 and 5.
    model::bead_flags[3] = model::bead_flags[4] = 1;
    model::bead_flags[2] = model::bead_flags[5] = -1;
    model::cluster_count = 1;
    steps(5);
    // The two beads hang on different chains and are pulled differently, so they stay exactly
    // equal only if each step gives them one shared move.
    EXPECT_EQ(model::bead_positions[3].x, model::bead_positions[4].x);
    EXPECT_EQ(model::bead_positions[3].y, model::bead_positions[4].y);
    EXPECT_EQ(model::bead_positions[3].z, model::bead_positions[4].z);
    // The count is a global, so it is cleared for the tests that follow.
    model::cluster_count = 0;
}
