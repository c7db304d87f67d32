// Base-pair letters and triads: the kinds a word gives over several components, the
// refused word that changes nothing, and triads carried along a bent chain.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/interpreter.h"
#include "dna/base_pairs.h"
#include "dna/bptriads.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "printed_text.h"

using namespace dna;

namespace {

struct BpTriadTest : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(500, 40);
        forget_base_pairs();
        ensure_triad_array();
        ensure_atgc_table();
    }
    void TearDown() override {
        forget_base_pairs();
        store_test::fresh_store();
    }
};

TEST_F(BpTriadTest, AWordRunsOnAcrossComponents) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    store_test::add_component({{0, 1, 0}, {1, 1, 0}}, false);
    PrintedText printed;
    ASSERT_TRUE(assign_base_sequence("ac"));
    EXPECT_EQ(printed.text(), "#0: ACA\n#1: CA\n");
    const int kinds[] = {0, 3, 0, 3, 0};
    for (int b = 0; b < 5; b++) EXPECT_EQ(bp_triad[b].base_kind, kinds[b]) << b;
    EXPECT_EQ(triad_kounter, 5);
    EXPECT_EQ(atgc_kounter, 2);
    // digits and either case; a word with another character changes nothing
    ASSERT_TRUE(assign_base_sequence("2t"));
    EXPECT_EQ(*atgc[0], "GTG");
    for (const char* bad : {"acu", "A4", "a c", ""}) {
        EXPECT_FALSE(assign_base_sequence(bad)) << bad;
        EXPECT_EQ(*atgc[0], "GTG") << bad;
        EXPECT_EQ(bp_triad[1].base_kind, 1) << bad;
    }
}

// Along a bent open chain each triad is orthonormal with w along the bead's edge (the
// last bead's edge before it); a turn per bead accumulates.
TEST_F(BpTriadTest, TransportedTriadsFollowTheChain) {
    const std::vector<Point> chain = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 1, 2}};
    store_test::add_component(chain, false);
    for (double angle : {0.0, 0.3}) {
        transport_bptriads(angle);
        ASSERT_EQ(triad_kounter, 5);
        for (int b = 0; b < 5; b++) {
            const BpTriad& t = bp_triad[b];
            EXPECT_TRUE(frame_is_orthonormal(t.u, t.v, t.w)) << b;
            Point d;
            if (b < 4)
                point_subtract(d, chain[b + 1], chain[b]);
            else
                point_subtract(d, chain[b], chain[b - 1]);
            point_unit(d, d);
            EXPECT_NEAR(point_distance(t.w, d), 0, 1e-12) << b << " at " << angle;
        }
    }
    // on a straight chain: u of each bead turned by the angle from the one before
    store_test::fresh_store(500, 40);
    ensure_triad_array();
    store_test::add_component({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, false);
    transport_bptriads(0.25);
    for (int b = 1; b < 4; b++)
        EXPECT_NEAR(point_dot(bp_triad[b - 1].u, bp_triad[b].u), std::cos(0.25), 1e-12) << b;
}

}  // namespace
