// The torus-knot enumeration against a brute-force ordering, the room a construction
// reserves, and the shape of torus links (component sizes, rotation of the copies).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "construct/construction_room.h"
#include "construct/torus.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/current_link.h"
#include "model/store_test_support.h"
#include "printed_text.h"

using namespace store_test;

namespace {

// Every pair 2 <= p <= q up to a crossing number, in the enumeration's order.
std::vector<std::pair<long long, long long>> pairs_by_brute_force(long long max_crossings) {
    // For p <= q the smaller product is q(p - 1), so both loops can stop once it exceeds the
    // limit; the outer one tests q = p, the least q allowed. Tuples sort by crossing number, then
    // p, then q: (2, 8) and (3, 4) both have 8 crossings, and (2, 8) comes first.
    std::vector<std::tuple<long long, long long, long long>> all;
    for (long long p = 2; p * (p - 1) <= max_crossings; p++)
        for (long long q = p; q * (p - 1) <= max_crossings; q++)
            all.emplace_back(std::min(p * (q - 1), q * (p - 1)), p, q);
    std::sort(all.begin(), all.end());
    std::vector<std::pair<long long, long long>> out;
    for (auto& [c, p, q] : all) out.emplace_back(p, q);
    return out;
}

// Indices count from 1, and index 1 is the trivial pair (1, 1), the one entry with p below 2.
TEST(TorusEnumeration, BeginsAsListed) {
    const long long listed[][2] = {{1, 1}, {2, 2},  {2, 3},  {2, 4}, {2, 5}, {2, 6},
                                   {3, 3}, {2, 7},  {2, 8},  {3, 4}, {2, 9}, {2, 10},
                                   {3, 5}, {2, 11}, {2, 12}, {3, 6}, {4, 4}, {2, 13}};
    for (size_t n = 1; n <= std::size(listed); n++) {
        SCOPED_TRACE("index " + std::to_string(n));
        long long p = 0, q = 0;
        ASSERT_TRUE(torus_knot_type_by_index((long long)n, p, q));
        EXPECT_EQ(p, listed[n - 1][0]);
        EXPECT_EQ(q, listed[n - 1][1]);
    }
}

TEST(TorusEnumeration, AgreesWithSortedPairs) {
    const auto pairs = pairs_by_brute_force(3000);
    // pairs of the largest crossing numbers may be missing from the brute-force list
    // only beyond 3000, so compare well inside it
    for (size_t k = 0; k < 5000; k++) {
        long long p = 0, q = 0;
        // The brute-force list starts at (2, 2), which has index 2, so its entry k corresponds to
        // index k + 2.
        ASSERT_TRUE(torus_knot_type_by_index((long long)k + 2, p, q));
        ASSERT_EQ(std::make_pair(p, q), pairs[k]) << "index " << k + 2;
    }
}

TEST(TorusEnumeration, IndexLimits) {
    long long p = -1, q = -1;
    EXPECT_FALSE(torus_knot_type_by_index(0, p, q));
    EXPECT_FALSE(torus_knot_type_by_index(kMaxTorusKnotIndex + 1, p, q));
    // A refused index leaves the caller's p as it was.
    EXPECT_EQ(p, -1);
    EXPECT_TRUE(torus_knot_type_by_index(kMaxTorusKnotIndex, p, q));
    EXPECT_GE(q, p);
    EXPECT_GE(p, 2);
}

struct ConstructionRoom : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store(20000, 1022);
        output_of([] { report_message("!start of test"); });
    }
    void TearDown() override { fresh_store(); }
};

// Capacities grow when a request does not fit, and a request of twice the present capacity or more
// is refused. Components need one spare record: 1023 fit into 1024, while 1024 make the table grow
// by a tenth, 102, and 2 more.
TEST_F(ConstructionRoom, GrowthAndRefusals) {
    struct Case {
        int beads, components;
        bool replace;
        bool ok;
        int capacity_after, component_capacity_after;
        const char* report;
    } cases[] = {
        {20000, 1, true, true, 20000, 1024, ""},         // exactly the slots: no growth
        {39999, 1, true, true, 39999 + 1022, 1024, ""},  // one less than twice
        {40000, 1, true, false, 20000, 1024, " *** too many beads (40000) to make construction\n"},
        {10, 1023, true, true, 20000, 1024, ""},            // one record short of the capacity
        {10, 1024, true, true, 20000, 1024 + 102 + 2, ""},  // exactly the capacity: grows
        {10, 2048, true, false, 20000, 1024, " *** too many components (2048) to make construction\n"},
        {-1, 1, true, false, 20000, 1024, " *** too few new beads\n"},
        {1, -1, true, false, 20000, 1024, " *** too few new components\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.beads) + " beads, " + std::to_string(c.components) + " components");
        // A new store for each case keeps the growth of one from hiding the growth or refusal of
        // the next.
        fresh_store(20000, 1022);
        PrintedText printed;
        const bool ok = reserve_construction_space(c.beads, c.components, c.replace);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(model::bead_capacity, c.capacity_after);
        EXPECT_EQ(model::component_capacity, c.component_capacity_after);
        const std::string text = printed.text();
        // An empty report means that the case makes no demand on the printed text.
        if (c.report[0]) {
            EXPECT_NE(text.find(c.report), std::string::npos) << text;
        }
    }
}

TEST_F(ConstructionRoom, AppendingGrowthKeepsTheLink) {
    // three quarters of the slots in use by two components
    add_component(circle(7000, 5.0), true, "a");
    add_component(circle(8000, 9.0, 1.0), false, "b");
    const std::vector<Point> before(model::bead_positions, model::bead_positions + model::bead_count);
    // Without replacement the beads in use count as well: 15000 + 6000 = 21000, which is over
    // 20000 but under the refusal limit of 40000. Reserving makes room without adding anything, so
    // the counts stay at 15000 and 2.
    ASSERT_TRUE(reserve_construction_space(6000, 1, false));
    EXPECT_EQ(model::bead_capacity, 21000 + 1022);
    EXPECT_EQ(model::bead_count, 15000);
    EXPECT_EQ(model::component_count, 2);
    for (int b = 0; b < model::bead_count; b++) ASSERT_EQ(before[b].x, model::bead_positions[b].x) << b;
    EXPECT_STREQ(model::component_table[1].name, "b");
    EXPECT_EQ(model::component_table[1].closed, 0);
    std::string problem;
    EXPECT_TRUE(store_is_consistent(&problem)) << problem;
}

TEST_F(ConstructionRoom, TorusLinkComponents) {
    prm::verbose = 0;
    // No bead count is given, and the 80 beads are shared by the two components, since 4 and 6
    // have the greatest common divisor 2.
    construct_torus_knot(TorusKnotShape{.p = 4, .q = 6});
    ASSERT_NE(model::knot_name, nullptr);
    EXPECT_STREQ(model::knot_name, "2-component torus link (4, 6)");
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(model::bead_count, 80);
    std::string problem;
    EXPECT_TRUE(store_is_consistent(&problem)) << problem;
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(component_bead_count(c), 40);
        EXPECT_EQ(model::component_table[c].closed, 1);
        EXPECT_STREQ(model::component_table[c].name, "");
    }
    // the second component is the first turned by 60 degrees about z
    const double a = M_PI / 3;
    // Bead j of the first component is paired with bead 40 + j of the second, so the order of the
    // beads is tested along with the shape.
    for (int j = 0; j < 40; j++) {
        const Point& p = model::bead_positions[j];
        const Point& r = model::bead_positions[40 + j];
        EXPECT_NEAR(r.x, std::cos(a) * p.x - std::sin(a) * p.y, 1e-9);
        EXPECT_NEAR(r.y, std::sin(a) * p.x + std::cos(a) * p.y, 1e-9);
        EXPECT_NEAR(r.z, p.z, 1e-9);
    }
    // every bead lies on the torus of radii 8.25 and 2.75
    for (int b = 0; b < model::bead_count; b++) {
        const Point& p = model::bead_positions[b];
        // rho is the distance from the z axis less the radius of the core circle, so rho and z are
        // the two legs from the core to the bead. On the outer rim, 11 from the axis, rho is 2.75
        // and z is 0.
        const double rho = std::hypot(p.x, p.y) - 8.25;
        EXPECT_NEAR(rho * rho + p.z * p.z, 2.75 * 2.75, 1e-9);
    }
}

TEST_F(ConstructionRoom, TorusNameLeavesOutTheSizes) {
    prm::verbose = 1;
    // The line gives p, q, the bead count and the two radii. The sizes appear in the printed
    // report but not in the knot's name.
    EXPECT_EQ(output_of([] { execute_command_string("torus 2 -3 30 9 2"); }),
              "Constructing torus knot (2, -3) (30 beads, R = 9.000000, d = 2.000000)\n");
    EXPECT_STREQ(model::knot_name, "torus knot (2, -3)");
}

TEST_F(ConstructionRoom, RefusedTorusLeavesTheLink) {
    prm::verbose = 0;
    construct_torus_knot(TorusKnotShape{.p = 2, .q = 3, .nbeads = 30});
    const std::vector<Point> before(model::bead_positions, model::bead_positions + model::bead_count);
    // The first line needs a bead count wider than 32 bits to be reported correctly. In the third,
    // 5 beads over the 2 components of (4, 6) leave 2 for each, below the 3 a component needs.
    const char* lines[][2] = {
        {"torus 2147483647 2147483646 0", " *** too many beads (10737418244) to make construction\n"},
        {"torus number 1000001", " *** bad value for parameter\n"},
        {"torus 4 6 5", " *** less than 3 beads per component\n"},
        {"torus 2 3 80 0 0", " *** bad value for parameter\n"}};
    for (auto& [line, report] : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(output_of([&] { execute_command_string(line); }), report);
        // The loop below reads as many beads as the store now holds, so the count has to match the
        // 30 saved ones first.
        ASSERT_EQ(model::bead_count, 30);
        for (int b = 0; b < model::bead_count; b++) ASSERT_EQ(before[b].x, model::bead_positions[b].x);
    }
}

}  // namespace
