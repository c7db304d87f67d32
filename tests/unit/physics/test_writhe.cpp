// Writhe and average crossing number: the invariants of the Gauss integral over named
// links, and the fast kernel against the pair-by-pair steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/random.h"
#include "physics/crossings.h"
#include "physics/crossings_test_support.h"
#include "physics/writhe.h"

using namespace crossings_test;

namespace {

using Writhe = CrossingTest;

// The writhe integrand is a triple product of two edge directions and the vector between them, so
// it vanishes for a link lying in one plane. The exact rule returns its writhe, while the other
// two leave theirs in physics::writhe_sum, which has to be read before the next call overwrites
// it.
TEST_F(Writhe, verify_planar_writhe_is_zero) {
    for (const NamedLink& link : named_links()) {
        SCOPED_TRACE(link.name);
        store_test::fresh_store(5000, 20);
        link.build();
        for (int b = 0; b < model::bead_count; b++) model::bead_positions[b].z = 0;
        EXPECT_NEAR(compute_writhe_exact(), 0, 1e-12);
        compute_writhe_midpoint();
        EXPECT_NEAR(physics::writhe_sum, 0, 1e-12);
        compute_writhe_subdivided(3);
        EXPECT_NEAR(physics::writhe_sum, 0, 1e-12);
    }
}

TEST_F(Writhe, verify_mirroring_flips_the_writhe_and_keeps_the_acn) {
    for (const NamedLink& link : named_links()) {
        SCOPED_TRACE(link.name);
        store_test::fresh_store(5000, 20);
        link.build();
        double acn, writhe, mirrored_acn, mirrored_writhe;
        compute_acn_and_writhe(acn, writhe);
        find_crossings();
        // Copied because the second find_crossings() overwrites the global with the mirror image's
        // value.
        const int diagram = physics::diagram_writhe;
        mirror_link();
        compute_acn_and_writhe(mirrored_acn, mirrored_writhe);
        find_crossings();
        free_crossings();
        EXPECT_NEAR(mirrored_writhe, -writhe, 1e-9);
        EXPECT_NEAR(mirrored_acn, acn, 1e-9);
        EXPECT_EQ(physics::diagram_writhe, -diagram);
        // A prefix match on the link's name. Without a writhe clearly away from 0 here, the sign
        // flip above could pass as 0 against 0.
        if (std::string(link.name).find("tre") == 0 || std::string(link.name).find("torus") == 0) {
            EXPECT_GT(std::fabs(writhe), 1) << "a torus knot is chiral";
        }
    }
}

TEST_F(Writhe, verify_acn_is_at_least_the_crossing_number) {
    for (const NamedLink& link : named_links()) {
        SCOPED_TRACE(link.name);
        store_test::fresh_store(5000, 20);
        link.build();
        // The average crossing number is a mean over all viewing directions, and no projection
        // shows fewer crossings than the crossing number, so neither can the mean. The next check
        // applies the same bound to a single projection.
        EXPECT_GE(compute_acn_exact(), link.crossing_number);
        EXPECT_GE(count_current_crossings(), link.crossing_number);
    }
}

// Random polygons of open and closed components, with beads repeated and edges on one
// line among them, against the named links: the kernel's sums and the steps of the rule
// pair by pair agree.
TEST_F(Writhe, verify_fast_kernel_matches_a_scalar_run_of_the_steps) {
    auto expect_same = [] {
        double acn, writhe, scalar_acn, scalar_writhe;
        compute_acn_and_writhe(acn, writhe);
        compute_acn_and_writhe_by_pairs(scalar_acn, scalar_writhe);
        EXPECT_NEAR(acn, scalar_acn, 1e-6);
        EXPECT_NEAR(writhe, scalar_writhe, 1e-6);
        // Compared exactly, unlike the pair-by-pair sums: compute_acn_exact() must give the
        // identical value and leave the identical writhe in physics::writhe_sum.
        EXPECT_EQ(compute_acn_exact(), acn);
        EXPECT_EQ(physics::writhe_sum, writhe);
    };
    for (const NamedLink& link : named_links()) {
        SCOPED_TRACE(link.name);
        store_test::fresh_store(5000, 20);
        link.build();
        expect_same();
    }
    sRand(1022);
    for (int trial = 0; trial < 20; trial++) {
        SCOPED_TRACE(trial);
        store_test::fresh_store(400, 20);
        const int components = 1 + trial % 4;
        for (int c = 0; c < components; c++) {
            std::vector<Point> points;
            // Gives 2 to 41 beads; trial 3, component 2 has 2 + 27 = 29.
            const int n = 2 + (trial * 7 + c * 3) % 40;
            for (int k = 0; k < n; k++) {
                Point p;
                // Drawn even when a special case below replaces it, so those cases do not shift
                // the later random numbers.
                point_random_in_cube(p, 3);
                // First true at k = 4, so points is not empty. It gives an edge of length zero.
                if (k % 9 == 4) p = points.back();                                // a repeated bead
                // Parameter 2 extrapolates as far beyond points[k - 1] as that bead is from
                // points[k - 2]. With k at most 40, this never falls on the same k as the repeated
                // bead.
                if (k % 11 == 6) point_lerp(p, points[k - 2], points[k - 1], 2);  // on one line
                points.push_back(p);
            }
            // Open when trial + c is a multiple of 3: in trial 3, components 0 and 3 are open, 1
            // and 2 closed.
            store_test::add_component(points, (trial + c) % 3 != 0);
        }
        expect_same();
    }
}

// A closed component of three edges has no pair of edges that share no bead.
TEST_F(Writhe, verify_triangle_has_no_pairs) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, true);
    EXPECT_EQ(compute_acn_exact(), 0);
    EXPECT_EQ(physics::writhe_sum, 0);
    EXPECT_EQ(compute_writhe_midpoint(), 0);
}

TEST_F(Writhe, verify_one_split_is_the_midpoint_rule) {
    figure_eight();
    // The second initializer runs after the call in the first, so it reads the sum that call left.
    const double midpoint = compute_writhe_midpoint(), midpoint_writhe = physics::writhe_sum;
    EXPECT_NEAR(compute_writhe_subdivided(1), midpoint, 1e-12);
    EXPECT_NEAR(physics::writhe_sum, midpoint_writhe, 1e-12);
    for (int bad : {0, 17}) {
        // A marker value that shows whether a refused split count still touches the sum.
        physics::writhe_sum = 123;
        const std::string shown =
            store_test::output_of([&] { EXPECT_EQ(compute_writhe_subdivided(bad), 0); });
        EXPECT_EQ(physics::writhe_sum, 123) << "nothing summed for " << bad;
        EXPECT_NE(shown.find("Bad value for number of splits."), std::string::npos) << shown;
    }
}

// The Gauss linking integral of two closed components is their linking number: half the
// sum of the signs of the crossings between them.
TEST_F(Writhe, verify_pairwise_table_is_the_linking_number) {
    for (const char* command : {"torus 2 2", "torus 2 4", "torus 2 -6"}) {
        SCOPED_TRACE(command);
        store_test::fresh_store(5000, 20);
        torus(command);
        int signs = 0;
        find_crossings();
        // Beads below the first bead of component 1 belong to component 0, so a crossing counts
        // only when its two strands lie on different sides of that limit; self-crossings are left
        // out.
        for (const CrossingRecord* r = physics::crossing_list_head; r; r = r->next)
            if ((r->over_bead < model::component_table[1].first_bead) !=
                (r->under_bead < model::component_table[1].first_bead))
                signs += r->sign;
        free_crossings();
        const std::string table = store_test::output_of(compute_pairwise_writhe_table);
        double value = 0;
        ASSERT_EQ(std::sscanf(table.c_str(), "0, 1: %lf", &value), 1) << table;
        // Two closed curves cross each other an even number of times in a projection, so the signs
        // add up to an even number and the half is whole.
        EXPECT_EQ(signs % 2, 0);
        EXPECT_NEAR(value, signs / 2.0, 1e-6);
        EXPECT_NE(signs, 0);
    }
    store_test::fresh_store(5000, 20);
    borromean_rings();
    const std::string rings = store_test::output_of(compute_pairwise_writhe_table);
    int i[3], j[3];
    double v[3];
    ASSERT_EQ(std::sscanf(rings.c_str(), "%d, %d: %lf\n%d, %d: %lf\n%d, %d: %lf\n", &i[0], &j[0], &v[0],
                          &i[1], &j[1], &v[1], &i[2], &j[2], &v[2]),
              9)
        << rings;
    const int want[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // Any two of the Borromean rings are unlinked, so each pair gives 0 although the three
    // together cannot be separated.
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(i[k], want[k][0]);
        EXPECT_EQ(j[k], want[k][1]);
        EXPECT_NEAR(v[k], 0, 1e-6);
    }
    store_test::fresh_store(5000, 20);
    figure_eight();
    // A knot is a single component, so there is no pair to print.
    EXPECT_EQ(store_test::output_of(compute_pairwise_writhe_table), "");
}

}  // namespace
