// Bead clusters: the cluster move against the pair forces it sums, the refusals of
// glue that change nothing, and clearing the clusters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/bead_store.h"
#include "physics/clusters.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"

using physics_test::positions;
using physics_test::RelaxationTest;
using physics_test::same_points;
using store_test::add_component;
using store_test::circle;

namespace {

// A wobbly ring of n beads, so that no two distances are alike.
std::vector<Point> wobbly_ring(int n) {
    std::vector<Point> p = circle(n, 3.0);
    for (int k = 0; k < n; k++) p[k].z = 0.3 * std::sin(1.7 * k), p[k].x += 0.05 * k;
    return p;
}

std::vector<int8_t> flags() {
    return std::vector<int8_t>(model::bead_flags, model::bead_flags + model::bead_count);
}

}  // namespace

// The member's force is the spring law toward its cluster's neighbours plus the
// repulsion of every other bead outside the cluster, for every kind of power law.
TEST_F(RelaxationTest, ClusterMoveSumsSpringsToNeighboursAndRepulsionOfTheRest) {
    for (double power : {5.0, 2.0, 3.0, 4.2}) {
        SCOPED_TRACE(power);
        store_test::fresh_store(100, 5);
        model::cluster_count = 0;
        add_component(wobbly_ring(11), true);  // 11: not a multiple of the four lanes
        add_component(circle(6, 1.0, 2.0), true);
        ASSERT_TRUE(glue_beads(2, 7));
        ASSERT_TRUE(glue_beads(2, 13));       // a third member from the other ring
        model::bead_positions[13].z += 0.25;  // not quite on the cluster's point
        prm::power = power;
        prm::max_dr = 1e9;  // no clamp: the move is dt times the force
        derive_force_coefficients();
        physics::relax_move_function = damped_step_move;

        const int p = 13, k = model::bead_flags[p];
        Point expected{};
        for (int i = 0; i < model::bead_count; i++) {
            if (model::bead_flags[i] == k) continue;
            Point f;
            if (model::bead_flags[i] == -k)
                hooke_spring_force(p, i, f);
            else
                coulomb_repulsion_force(p, i, f);
            point_add(expected, expected, f);
        }
        const Point before = model::bead_positions[p];
        const std::vector<Point> others = positions();
        cluster_move(p);
        const double scale = point_length(expected) * physics::relax_dt;
        ASSERT_GT(scale, 0.0);
        EXPECT_NEAR(model::bead_positions[p].x, before.x + physics::relax_dt * expected.x, 1e-12 * scale);
        EXPECT_NEAR(model::bead_positions[p].y, before.y + physics::relax_dt * expected.y, 1e-12 * scale);
        EXPECT_NEAR(model::bead_positions[p].z, before.z + physics::relax_dt * expected.z, 1e-12 * scale);
        EXPECT_EQ(model::bead_forces[p].x, 0.0);
        // nothing else moved
        std::vector<Point> after = positions();
        after[p] = others[p];
        EXPECT_TRUE(same_points(others, after));
    }
}

TEST_F(RelaxationTest, GlueRefusalsChangeNothing) {
    add_component(circle(12, 3.0), true);
    add_component(store_test::line(6, 0.5, 5.0), false);
    ASSERT_TRUE(glue_beads(0, 6));    // cluster 1
    ASSERT_TRUE(glue_beads(12, 3));   // cluster 2
    ASSERT_TRUE(glue_beads(12, 17));  // the two ends of the open component
    const struct {
        const char* why;
        int i, j, nargs;
    } refused[] = {
        {"neighbours", 8, 9, 2},     {"a neighbour of a cluster", 1, 9, 2}, {"two clusters", 0, 3, 2},
        {"one bead twice", 9, 9, 2}, {"no second bead", 9, 0, 1},           {"beyond the link", 9, 18, 2},
    };
    const std::vector<Point> where = positions();
    const std::vector<int8_t> marks = flags();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        EXPECT_FALSE(glue_beads(r.i, r.nargs > 1 ? std::optional<int>(r.j) : std::nullopt));
        EXPECT_TRUE(same_points(where, positions()));
        EXPECT_EQ(marks, flags());
        EXPECT_EQ(model::cluster_count, 2);
    }
    // the newcomer goes to the cluster's point, whichever side it is given on
    ASSERT_TRUE(glue_beads(9, 0));
    EXPECT_EQ(model::bead_flags[9], 1);
    EXPECT_TRUE(same_points({model::bead_positions[9]}, {where[0]}));
    EXPECT_TRUE(same_points({model::bead_positions[0]}, {where[0]}));
}

TEST_F(RelaxationTest, InitializeForgetsEveryCluster) {
    add_component(circle(12, 3.0), true);
    ASSERT_TRUE(glue_beads(0, 6));
    clear_clusters();
    EXPECT_EQ(model::cluster_count, 0);
    for (int8_t f : flags()) EXPECT_EQ(f, 0);
    // a new cluster 1 takes none of the old members
    ASSERT_TRUE(glue_beads(3, 9));
    EXPECT_EQ(model::bead_flags[0], 0);
    EXPECT_EQ(model::bead_flags[6], 0);
    EXPECT_EQ(model::bead_flags[3], 1);
}
