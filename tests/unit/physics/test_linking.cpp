// Linking numbers and the diagram writhe: the totals of named links, the Gauss linking
// integral against the crossing signs, the pair and list forms, and the reflection that
// mirrors a negative writhe away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/interpreter.h"
#include "physics/crossings.h"
#include "physics/crossings_test_support.h"
#include "physics/linking.h"
#include "physics/writhe.h"

using namespace crossings_test;

namespace {

using Linking = CrossingTest;

// A Whitehead link: a lemniscate with one self-crossing and an ellipse around its
// waist, alternating in the projection along z (5 crossings, linking number 0).
void whitehead_link() {
    // The lemniscate passes through the origin at t = pi/2 and 3 pi/2, with z at -0.9 and 0.9, so
    // the two strands of its self-crossing are 1.8 apart.
    store_test::add_component(
        curve(100,
              [](double t) {
                  return Point{9 * std::cos(t), 4.5 * std::sin(2 * t), -0.9 * std::sin(t)};
              }),
        true);
    // The ellipse reaches y = 7.5, beyond the lemniscate's 4.5, and stays within x = 2.4, so it
    // meets the other curve once in each quadrant. The height -3 sin(2s) changes sign from
    // quadrant to quadrant, which makes these four crossings alternate.
    store_test::add_component(
        curve(60,
              [](double s) {
                  return Point{2.4 * std::cos(s), 7.5 * std::sin(s), -3 * std::sin(2 * s)};
              }),
        true);
}

struct Totals {
    int signed_total, unsigned_total, writhe;
};

// Runs the command and reads its three closing numbers, skipping the table printed before them. On
// an unreadable output it records a failure and returns what it has, starting from zeros.
Totals linking_totals() {
    const std::string shown = store_test::run("lnknum");
    Totals t{};
    const size_t at = shown.find("total linking numbers are");
    // This is EXPECT with an explicit return because gtest's ASSERT macros can only be used in
    // functions returning void.
    EXPECT_NE(at, std::string::npos) << shown;
    if (at == std::string::npos) return t;
    EXPECT_EQ(std::sscanf(shown.c_str() + at,
                          "total linking numbers are %d (signed) and %d (unsigned)\nwrithe is %d",
                          &t.signed_total, &t.unsigned_total, &t.writhe),
              3)
        << shown;
    return t;
}

TEST_F(Linking, verify_totals_of_named_links) {
    // The unsigned total adds absolute values per pair of components, not per crossing: three
    // pairs of -1 give -3 and 3 for torus 3 3, while the Whitehead link's crossings cancel within
    // its one pair and give 0.
    struct Case {
        const char* name;
        std::function<void()> build;
        int signed_total, unsigned_total, crossings;  // crossings: -1 when the view decides
    };
    const Case cases[] = {
        {"Hopf link", [] { torus("torus 2 2"); }, -1, 1, 2},
        {"torus 2 4", [] { torus("torus 2 4"); }, -2, 2, 4},
        {"torus 2 -4", [] { torus("torus 2 -4"); }, 2, 2, 4},
        {"torus 3 3", [] { torus("torus 3 3"); }, -3, 3, 6},
        {"Borromean rings", borromean_rings, 0, 0, -1},
        {"Whitehead link", whitehead_link, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each link needs an empty store, or its totals would include the components of the links
        // before it.
        store_test::fresh_store(5000, 20);
        c.build();
        const Totals t = linking_totals();
        EXPECT_EQ(t.signed_total, c.signed_total);
        EXPECT_EQ(t.unsigned_total, c.unsigned_total);
        EXPECT_EQ(physics::last_linking_unsigned_total, c.unsigned_total);
        if (c.crossings >= 0) {
            EXPECT_EQ(count_current_crossings(), c.crossings);
        }
        // Both values of the second argument must return the writhe that the command printed.
        EXPECT_EQ(t.writhe, lnknum_command_worker(0, 1));
        EXPECT_EQ(t.writhe, lnknum_command_worker(0, 0));
    }
}

// A knot: a 1 x 1 table whose entry is its writhe, totals 0.
TEST_F(Linking, verify_a_knot_table_holds_its_writhe) {
    // With one component there are no pairs, so the totals are 0 and the diagonal entry alone
    // carries the -3.
    torus("torus 2 3");
    EXPECT_EQ(
        store_test::run("lnknum"),
        "         0\n   0:   -3\ntotal linking numbers are 0 (signed) and 0 (unsigned)\nwrithe is -3\n");
}

// The Gauss linking integral of two closed components is the linking number the
// crossings give, also for a link turned off the axes.
TEST_F(Linking, verify_pairwise_gauss_table_is_the_linking_number) {
    const std::function<void()> links[] = {
        [] { torus("torus 2 2"); },
        [] { torus("torus 2 -6"); },
        [] { torus("torus 4 6"); },
        [] {
            // The two turns take the link off the coordinate axes. The projection changes with
            // them, but the linking number must not.
            torus("torus 2 4");
            store_test::run("about x 37");
            store_test::run("about y 23");
        },
        borromean_rings,
        whitehead_link,
    };
    int k = 0;
    for (const auto& build : links) {
        SCOPED_TRACE(k++);
        store_test::fresh_store(5000, 20);
        build();
        // With a single component the table would be empty and the pair count below would agree at
        // 0 without testing anything.
        ASSERT_GE(model::component_count, 2);
        const std::string table = store_test::output_of(compute_pairwise_writhe_table);
        const char* p = table.c_str();
        int pairs = 0, i, j, used;
        double integral;
        // The %n stores how many characters were read and is not counted in the result, so a full
        // row returns 3. The loop ends at the first text that is not a row.
        while (std::sscanf(p, "%d, %d: %lf\n%n", &i, &j, &integral, &used) == 3) {
            p += used;
            pairs++;
            int a = -1, b = -1, number = 0;
            // The pair is asked for in reverse order, yet the answer must name it in the order of
            // the table.
            const std::string line = store_test::run("lnknum " + std::to_string(j) + " " + std::to_string(i));
            ASSERT_EQ(std::sscanf(line.c_str(), "linking number of #%d with #%d is %d", &a, &b, &number), 3)
                << line;
            EXPECT_EQ(a, i);
            EXPECT_EQ(b, j);
            EXPECT_NEAR(integral, number, 1e-6) << "components " << i << " and " << j;
        }
        // The count catches a loop that ended early on a row it could not read: three components
        // must give 3 rows.
        EXPECT_EQ(pairs, model::component_count * (model::component_count - 1) / 2) << table;
    }
}

TEST_F(Linking, verify_forms_and_refusals) {
    // The link has components 0 and 1 only, so the numbers 2 and -1 are refused below.
    torus("torus 2 4");
    EXPECT_EQ(store_test::run("lnknum ?all"), "0, 1: -2.000000\nwrithe is -4\n");
    EXPECT_EQ(store_test::run("lnknum 1 0"), "linking number of #0 with #1 is -2\nwrithe is -4\n");
    EXPECT_EQ(store_test::run("lnknum 0 2"), " *** no component with that number (2)\n");
    EXPECT_EQ(store_test::run("lnknum -1 1"), " *** no component with that number (-1)\n");
    EXPECT_EQ(store_test::run("lnknum method new"), "using new method to compute linking number\n");
    const std::string fast = store_test::run("lnknum");
    EXPECT_NE(fast.find("total linking numbers are -2 (signed) and 2 (unsigned)\n"), std::string::npos);
    EXPECT_EQ(fast.find("writhe"), std::string::npos) << "the new method does not see the writhe";
    EXPECT_EQ(store_test::run("lnknum method sideways"), " *** unknown option, choose one of: new   old\n\n");
    // A refused word leaves the method chosen before it in force.
    EXPECT_EQ(physics::linking_method_new, 1);
    EXPECT_EQ(store_test::run("lnknum method old"), "using old method to compute linking number\n");
    EXPECT_EQ(physics::linking_method_new, 0);
    // After these commands the state that the linking computation shares with the crossing search
    // must be back at 0 and null, so a later search does not inherit it.
    EXPECT_EQ(physics::crossing_near_components, 0);
    EXPECT_EQ(physics::crossing_linking_matrix, nullptr);

    // open components: the writhe takes them, the linking numbers do not
    store_test::fresh_store();
    store_test::add_component(store_test::line(6), false);
    EXPECT_EQ(store_test::run("writhe"), "writhe is 0\n");
    EXPECT_EQ(store_test::run("lnknum"), " *** component #0 is not closed\n");
    // The writhe accepted an open component just before; the requirement of closed components must
    // be in force again afterwards.
    EXPECT_EQ(physics::crossing_require_closed, 1);
}

// "W" mirrors a link of negative writhe in z and goes on with the letters; otherwise
// the letters stop at it.
TEST_F(Linking, verify_reflection_by_the_writhe) {
    torus("torus 2 3");
    // The checks below compare with this original position, so the signs show the sum of the
    // reflections done so far.
    const Point before = model::bead_positions[5];
    store_test::run("reflect Wxy");
    EXPECT_EQ(model::bead_positions[5].z, -before.z);
    EXPECT_EQ(model::bead_positions[5].x, -before.x) << "the letters after W go on";
    // Reflecting in x and y together is a half turn and keeps the writhe, so only the mirroring in
    // z changes it, from -3 to 3.
    EXPECT_EQ(store_test::run("writhe"), "writhe is 3\n");
    // The writhe is now 3, so W leaves z alone and the x after it is not reached.
    store_test::run("reflect Wx");
    EXPECT_EQ(model::bead_positions[5].x, -before.x) << "nothing after W for a positive writhe";
    EXPECT_EQ(store_test::run("reflect W"), "") << "the writhe is computed quietly";
    EXPECT_EQ(model::bead_positions[5].z, -before.z);

    store_test::fresh_store();
    borromean_rings();
    const Point ring = model::bead_positions[3];
    // Had the letters gone on, the z after W would have mirrored the rings.
    store_test::run("reflect Wz");
    EXPECT_EQ(model::bead_positions[3].z, ring.z) << "writhe 0 stops the letters";
}

}  // namespace
