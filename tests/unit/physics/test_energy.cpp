// The energy models on links whose energies are known, the closest-pair search and the
// check of user-given energy formats.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "model/store_test_support.h"
#include "physics/energy.h"

namespace {

struct EnergyTest : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(2000, 20);
        prm::verbose = 0;
    }
    void TearDown() override { store_test::fresh_store(); }
};

// A square of side `side` in the plane z = 0 with its corners at integer points.
std::vector<Point> square(double side) { return {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}}; }

TEST_F(EnergyTest, RegularPolygonsHaveNormalisedMdEnergyZero) {
    for (int n = 4; n <= 18; n++) {
        store_test::fresh_store(2000, 20);
        store_test::add_component(store_test::circle(n, 1.7), true);
        EXPECT_NEAR(md_normalised_energy(), 0, 0.005) << n << "-gon";
    }
}

TEST_F(EnergyTest, MdEnergyOfTheUnitHexagon) {
    // Six pairs of edges one apart at distance 1, three opposite pairs at sqrt 3.
    store_test::add_component(store_test::circle(6, 1.0), true);
    EXPECT_NEAR(md_energy(), 7.0, 1e-12);
    // On a closed knot the bead loop visits the same pairs as the edge loop.
    EXPECT_NEAR(md_energy_over_beads(), 7.0, 1e-12);
    EXPECT_EQ(md_energy_between_components(), 0);
}

TEST_F(EnergyTest, MdEnergyBetweenComponentsCountsOnlyTheirPairs) {
    store_test::add_component(store_test::circle(6, 1.0), true);
    store_test::add_component(store_test::circle(6, 1.0, 0, 10), true);
    double between = 0;
    for_each_edge_pair_between(0, 1, [&](int j, int, int k, int) {
        const double d =
            segment_segment_distance(model::bead_positions[j], model::bead_positions[model::bead_next[j]],
                                     model::bead_positions[k], model::bead_positions[model::bead_next[k]]);
        between += 1.0 / (d * d);
    });
    EXPECT_NEAR(md_energy_between_components(), between, 1e-12);
    EXPECT_NEAR(md_energy(), 14.0 + between, 1e-9);
}

TEST_F(EnergyTest, ClosestSegmentsOfASquare) {
    store_test::add_component(square(2), true);
    EXPECT_DOUBLE_EQ(find_closest_nonadjacent_segments(), 2.0);
    EXPECT_EQ(physics::closest_segment_first, 0);
    EXPECT_EQ(physics::closest_segment_second, 2);
}

TEST_F(EnergyTest, ClosestSegmentsBelowFourBeadsStayInsideTheLink) {
    // Slot 3 lies beyond the link: a search that started from segment 2-3 would take it.
    model::bead_positions[3] = Point{0.5, 0.01, 0};
    store_test::add_component({{0, 0, 0}, {1, 0, 0}}, false);
    store_test::add_component({{0.5, 2, 0}}, true);
    model::bead_positions[3] = Point{0.5, 0.01, 0};
    EXPECT_DOUBLE_EQ(find_closest_nonadjacent_segments(), 2.0);
    EXPECT_EQ(physics::closest_segment_first, 0);
    EXPECT_EQ(physics::closest_segment_second, 2);
}

TEST_F(EnergyTest, ClosestSegmentsWithoutAPairKeepTheStoredPair) {
    physics::closest_segment_first = 7;
    physics::closest_segment_second = 9;
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true);
    EXPECT_EQ(find_closest_nonadjacent_segments(), 1e18);
    EXPECT_EQ(physics::closest_segment_first, 7);
    EXPECT_EQ(physics::closest_segment_second, 9);
}

TEST_F(EnergyTest, ModelsOnALatticeSquare) {
    store_test::add_component(square(1), true);
    // Every angle is 90 degrees: turn counts the beads.
    EXPECT_EQ(turn_energy(), 4);
    EXPECT_EQ(prm::bangle, 180);
    prm::bangle = 30;
    EXPECT_NEAR(angle_energy(), 4 * 60, 1e-9);
    // Integer corners and unit edges sit on the lattice.
    EXPECT_NEAR(cubic_energy(), 0, 1e-12);
    prm::spring_length = 1.4;
    EXPECT_NEAR(length_energy(), 4 * 0.4, 1e-12);
    EXPECT_NEAR(bounding_box_diagonal(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(eek_energy(), 0, 1e-9);
    prm::close = 0.12;
    EXPECT_NEAR(shortest_distance_energy(), 12, 1e-9);
}

TEST_F(EnergyTest, CubicCountsShortEdgesAsAWholeStep) {
    store_test::add_component({{0, 0, 0}, {0.2, 0, 0}}, false);
    // Bead 0: an edge shorter than 0.5 gives t = 1; bead 1 is 0.2 off the lattice and
    // its segment back to bead 0 is short too.
    EXPECT_NEAR(cubic_energy(), 3 + 0.04 + 3, 1e-12);
}

TEST_F(EnergyTest, CombinedModelsUseTheirCoefficients) {
    store_test::add_component(store_test::circle(6, 1.0), true);
    prm::bangle = 30;
    const double a = angle_energy();
    physics::energy_coefficients[0] = 1, physics::energy_coefficients[1] = 2,
    physics::energy_coefficients[2] = 3, physics::energy_coefficients[3] = 4;
    EXPECT_NEAR(angle_md_energy(), a * a + 2 * 49 + 3 * a + 4 * 7, 1e-9);
    const double l = length_energy();
    EXPECT_NEAR(length_md_energy(), l * l + 2 * 49 + 3 * l + 4 * 7, 1e-9);
    for (double& k : physics::energy_coefficients) k = 0;
}

TEST_F(EnergyTest, MaxminNeedsTwoComponents) {
    store_test::add_component(store_test::circle(12, 1.0), true);
    EXPECT_EQ(maxmin_energy(), 0);
    store_test::add_component(store_test::circle(12, 1.0, 5.0), true);
    // Parallel circles 5 apart: every segment's nearest partner is its copy.
    EXPECT_NEAR(maxmin_energy(), 5.0, 1e-9);
}

TEST(EnergyFormat, AcceptsTextAndOneRealConversion) {
    struct Case {
        const char* format;
        bool valid;
    } cases[] = {
        {"E = %f", true},  {"%.3f", true}, {"%-+ #012.5e", true}, {"energy %g %%", true}, {"%% %e %%", true},
        {"%99.99f", true}, {"", false},    {"plain text", false}, {"%f %f", false},       {"%d", false},
        {"%s", false},     {"%n", false},  {"%lf", false},        {"%*f", false},         {"%100f", false},
        {"%.100f", false}, {"%E", false},  {"100%", false},       {"%%", false},          {"%5", false},
    };
    for (const Case& c : cases) EXPECT_EQ(energy_format_is_valid(c.format), c.valid) << c.format;
    EXPECT_FALSE(energy_format_is_valid(nullptr));
}

TEST(EnergyReference, PiecesMeetAtTheirBounds) {
    EXPECT_EQ(md_reference_energy(3), 0);
    EXPECT_EQ(md_reference_energy(4), 2);
    EXPECT_EQ(md_reference_energy(18), 28.667725);
    // The fitted polynomial continues the table and the line continues the polynomial.
    EXPECT_NEAR(md_reference_energy(19), 30.36, 0.05);
    EXPECT_NEAR(md_reference_energy(200), md_reference_energy(201) - 1.645, 0.05);
}

}  // namespace
