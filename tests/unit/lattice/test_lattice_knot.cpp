// The lattice knot model: reading coordinate text into components, open walks, the
// extent and pool-size rules, the pool regions, validation codes and the occupancy check.
#include <gtest/gtest.h>

#include <string>

#include "lattice/lattice_knot.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

// Writes the unit square with corners x0 and x0 + 1 in the plane z = 0, one point per line. No
// blank line follows the last point, so a caller joining two squares has to add the separator. The
// offset decides whether two squares touch: 0 and 5 share nothing, while 0 and 1 both hold (1, 0,
// 0) and (1, 1, 0).
std::string square_at(int x0) {
    std::string text;
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto& c : corners) text += std::to_string(x0 + c[0]) + " " + std::to_string(c[1]) + " 0\n";
    return text;
}

// However many blank or comment lines stand between or after the squares, no empty component may
// come of them, so all three texts must give the same two components.
TEST(LatticeReader, SeparatorLinesCloseEachComponentOnce) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"one blank line", square_at(0) + "\n" + square_at(5)},
        {"several separator lines", square_at(0) + "\n\n# next\n\n" + square_at(5)},
        {"trailing blank lines", square_at(0) + "\n" + square_at(5) + "\n\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto knot = knot_from_text(c.text);
        ASSERT_TRUE(knot);
        EXPECT_EQ(knot->lattice_component_count, 2);
        EXPECT_EQ(knot->edge_count, 8);
        int id = 0;
        // The component list has to follow the order of the text, with ids counting up from 0.
        for (_comp* comp = knot->first_component; comp; comp = comp->next, ++id) {
            EXPECT_EQ(comp->id, id);
            EXPECT_EQ(comp->edge_count, 4);
            EXPECT_FALSE(comp->open_walk());
        }
        EXPECT_EQ(validate_lattice_knot(*knot), 0);
        EXPECT_EQ(taken_sites(*knot), 8);
    }
}

// The ends (0, 0, 0) and (2, 2, 0) are no unit step apart, so the walk can't be closed. Its five
// points give four edges but occupy five sites, since the far end is the start of no edge.
TEST(LatticeReader, WalkWithDistantEndsIsOpenWithFixedEnds) {
    auto knot = knot_from_text("0 0 0\n1 0 0\n2 0 0\n2 1 0\n2 2 0\n");
    ASSERT_TRUE(knot);
    _comp& c = *knot->first_component;
    EXPECT_TRUE(c.open_walk());
    EXPECT_EQ(c.edge_count, 4);
    EXPECT_EQ(knot->edge_count, 4);
    EXPECT_EQ(knot->frozen_count, 2);
    EXPECT_TRUE(c.first_edge->pinned && c.last_edge->pinned);
    // Frozen edges fill the pool slots below frozen_count. With two of them, the end edges hold
    // slots 0 and 1, in either order.
    EXPECT_LT(c.first_edge->pool_index, 2);
    EXPECT_LT(c.last_edge->pool_index, 2);
    EXPECT_EQ(c.last_edge->next, c.first_edge);  // the list stays circular
    EXPECT_EQ(taken_sites(*knot), 5);
    // The closing edge went back to the spares, so the knot reports the open end as a
    // step that misses the next start.
    EXPECT_EQ(validate_lattice_knot(*knot), 9);

    knot->origin.x += 3;  // shifts the knot's own coordinates; recentring must keep the far end
    // False is the success result here.
    ASSERT_FALSE(recentre_knot_in_lattice(*knot));
    EXPECT_EQ(taken_sites(*knot), 5);
    // The count of 5 alone could hide a misplaced site. The far end is reached through edge_end,
    // as code that marks just the start of each edge would miss it.
    EXPECT_EQ(site_at(*knot, edge_end(c.last_edge)), 1);
}

TEST(LatticeReader, RefusesBadInputWithItsMessage) {
    struct Case {
        const char* name;
        std::string text;
        int pool_size;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"not a unit step", "0 0 0\n2 0 0\n2 1 0\n", kDefaultPoolSize,
         "bad increment of (2, 0, 0) seen on line #2\n"},
        {"counting point lines only", "junk\n0 0 0\n\n5 5 5\n5 5 7\n", kDefaultPoolSize,
         "bad increment of (0, 0, 2) seen on line #3\n"},
        {"no point at all", "hello\n\n", kDefaultPoolSize, ""},
        {"a lone point", square_at(0) + "\n7 7 7\n", kDefaultPoolSize, "component of a single point seen\n"},
        {"a site visited twice", "0 0 0\n1 0 0\n1 1 0\n1 0 0\n\n", kDefaultPoolSize,
         "knot meets itself at (1, 0, 0)\n"},
        {"two components on one site", square_at(0) + "\n" + square_at(1), kDefaultPoolSize,
         "knot meets itself at (1, 0, 0)\n"},
        {"extent X-3", rectangle_text(13), kDefaultPoolSize, nullptr},
        {"extent X-2", rectangle_text(14), kDefaultPoolSize,
         " *** Knot has excessive extent in one or more dimensions\n"},
        {"100 edges in 216 slots", rectangle_text(49), 216, nullptr},
        {"100 edges in 215 slots", rectangle_text(49), 215, "poolsize too small\n"},
    };
    LatticeSizeGuard size(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is set anew for each case because the 100-edge cases enlarge it. With X = 16 the
        // extent limit is 16 - 3 = 13.
        init_lattice_size(16, 16, 16);
        // This is a prefix test on the case name, so renaming those two cases would leave them in
        // the box of 16, where their extent of 49 is refused before the pool size can decide. In a
        // box of 64 the limit is 61.
        if (std::string(c.name).rfind("100 edges", 0) == 0) init_lattice_size(64, 64, 64);
        testing::internal::CaptureStderr();
        auto knot = knot_from_text(c.text, false, c.pool_size);
        std::string err = testing::internal::GetCapturedStderr();
        if (c.message) {
            EXPECT_FALSE(knot);
            EXPECT_EQ(err, c.message);
        } else {
            ASSERT_TRUE(knot);
            EXPECT_EQ(err, "");
            EXPECT_EQ(validate_lattice_knot(*knot), 0);
        }
    }
}

// The expected sizes fit length * 1.08 + 108 with a floor of 108000. Length 99900 gives 107892 +
// 108 = 108000, just where the two meet, and 100000 gives 108108. The same sum without the floor
// explains the limit in the reader test: 100 edges need 108 + 108 = 216 slots.
TEST(LatticePool, SizeRuleAndRegions) {
    EXPECT_EQ(lattice_pool_size(0), 108000);
    EXPECT_EQ(lattice_pool_size(99900), 108000);
    EXPECT_EQ(lattice_pool_size(100000), 108108);
    EXPECT_EQ(lattice_pool_size(200000), 216108);

    // A 3 x 1 rectangle has 8 edges, and 8 * 1.08 + 108 = 116.64, cut to 116.
    auto knot = knot_from_text(rectangle_text(3), false, 116);
    ASSERT_TRUE(knot);
    EXPECT_EQ(knot->pool_size, 116);
    // Spare edges count too: every slot's edge must know its own index, so code that swaps two
    // slots has to update both edges.
    for (int i = 0; i < knot->pool_size; ++i) EXPECT_EQ(knot->edge_pool[i]->pool_index, i);
    EXPECT_EQ(knot->edge_count, 8);
    // Freezing moves the component's edges below frozen_count; thawing brings them back.
    EXPECT_TRUE(freeze_component(*knot, 0, true));
    EXPECT_EQ(knot->frozen_count, 8);
    EXPECT_TRUE(freeze_component(*knot, 0, false));
    EXPECT_EQ(knot->frozen_count, 0);
    // Components are numbered from 0, so index 1 doesn't exist in this knot.
    EXPECT_FALSE(freeze_component(*knot, 1, true));
    EXPECT_TRUE(freeze_edge_at(*knot, {0, 0, 0}));  // the first point of the text
    EXPECT_EQ(knot->frozen_count, 1);
    // The frozen region starts at slot 0, so a single frozen edge must have been moved there.
    EXPECT_EQ(knot->edge_pool[0]->pinned, 1);
    EXPECT_FALSE(freeze_edge_at(*knot, {40, 0, 0}));
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
}

// Each case spoils one field of a sound 6-edge knot and expects the code of that check. Order
// matters where two checks could fire: a component count of 5 gives 4, but 3 gives 7, although it
// also disagrees with the six edges. Slot 9 serves as a foreign edge because the knot fills slots
// 0 to 5.
TEST(LatticeValidation, CodesOfBrokenKnots) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*spoil)(CubicLatticeKnot&);
        int code;
    } cases[] = {
        {"intact", [](CubicLatticeKnot&) {}, 0},
        {"pool index", [](CubicLatticeKnot& k) { k.edge_pool[2]->pool_index = 5; }, 1},
        {"edge count", [](CubicLatticeKnot& k) { k.first_component->edge_count = 5; }, 4},
        {"knot count", [](CubicLatticeKnot& k) { k.edge_count = 4; }, 6},
        {"short component", [](CubicLatticeKnot& k) { k.first_component->edge_count = 3; }, 7},
        {"next of prev",
         [](CubicLatticeKnot& k) { k.first_component->first_edge->prev->next = k.edge_pool[9]; }, 2},
        {"prev of next",
         [](CubicLatticeKnot& k) { k.first_component->first_edge->next->prev = k.edge_pool[9]; }, 3},
        {"owner", [](CubicLatticeKnot& k) { k.first_component->first_edge->next->component = nullptr; }, 5},
        {"free vertex site",
         [](CubicLatticeKnot& k) { site_at(k, k.first_component->first_edge->start) = 0; }, 8},
        {"direction", [](CubicLatticeKnot& k) { k.first_component->first_edge->direction = 4; }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh knot for each case, since the damage is never undone.
        auto knot = knot_from_text(rectangle_text(2));
        ASSERT_TRUE(knot);
        c.spoil(*knot);
        EXPECT_EQ(validate_lattice_knot(*knot), c.code);
    }
}

TEST(LatticeCheck, ObstaclesAreCountedAndTheKnotStays) {
    LatticeSizeGuard size(16);
    auto knot = knot_from_text(kSquare);
    ASSERT_TRUE(knot);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(clk_check_lattice(knot.get()));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("found 4 OCCUPIED, 0 EMPTY"), std::string::npos);
    EXPECT_NE(out.find("lattice checks out!"), std::string::npos);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);

    // These two sites belong to no vertex of the knot, so the check must count both but name just
    // the first.
    site_at(*knot, {3, 3, 3}) = 1;
    site_at(*knot, {3, 3, 4}) = 1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(clk_check_lattice(knot.get()));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("lattice location 3 3 3 is not EMPTY as it should be!"), std::string::npos);
    EXPECT_EQ(out.find("3 3 4 is not EMPTY"), std::string::npos);
    EXPECT_NE(out.find("2 sites not EMPTY"), std::string::npos);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
    // Four vertices and two obstacles: the check reports foreign sites without clearing them.
    EXPECT_EQ(taken_sites(*knot), 6);
    EXPECT_FALSE(clk_check_lattice(nullptr));
}

TEST(LatticeBox, PlacingRecentringAndBoundary) {
    LatticeSizeGuard size(16);
    auto knot = knot_from_text(rectangle_text(13), true);
    ASSERT_TRUE(knot);
    EXPECT_EQ(knot->origin.x, 8);
    EXPECT_EQ(knot->first_component->first_edge->start.x, 8);
    int dx, dy, dz;
    // Extents are coordinate differences, not site counts: 13 means 14 sites in a row, and a flat
    // knot has 0.
    clk_bounding_box(dx, dy, dz, *knot);
    EXPECT_EQ(dx, 13);
    EXPECT_EQ(dy, 1);
    EXPECT_EQ(dz, 0);
    ASSERT_FALSE(recentre_knot_in_lattice(*knot));             // extent 13 <= inner bound 14
    EXPECT_EQ(knot->first_component->first_edge->start.x, 1);  // centre 7 (6.5 rounded up) at 8
    EXPECT_EQ(taken_sites(*knot), 28);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);

    // Only the coordinate along the direction decides. In the box of 16 a hit starts at 15 on the
    // high side and at 1 on the low side, so going up from z = 14 is no hit even with x = y = 0.
    struct Hit {
        int d;
        IntPoint site;
        bool hit;
    } hits[] = {{kNorth, {5, 14, 5}, false}, {kNorth, {5, 15, 5}, true}, {kEast, {15, 1, 1}, true},
                {kWest, {2, 9, 9}, false},   {kWest, {1, 9, 9}, true},   {kSouth, {9, 1, 9}, true},
                {kUp, {0, 0, 14}, false},    {kDown, {9, 9, 1}, true}};
    for (const Hit& h : hits) {
        SCOPED_TRACE(direction_name[h.d]);
        // The counters run on across cases, and north and west come up twice, so each case
        // compares with the value just before its call.
        int before = knot->boundary_hits[h.d];
        EXPECT_EQ(clk_check_for_edge_hits(*knot, h.d, h.site), h.hit);
        EXPECT_EQ(knot->boundary_hits[h.d], before + (h.hit ? 1 : 0));
    }
}

// The tables are checked against vector algebra over all 36 pairs. For unit vectors the dot
// product is 1, 0 or -1: same, perpendicular or opposite.
TEST(LatticeDirections, TablesAgreeWithTheUnitVectors) {
    for (int a = 0; a < 6; ++a) {
        SCOPED_TRACE(direction_name[a]);
        EXPECT_EQ(lattice_direction_of_step(direction_unit[a]), a);
        const IntPoint& u = direction_unit[a];
        for (int b = 0; b < 6; ++b) {
            const IntPoint& v = direction_unit[b];
            IntPoint cross = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            int dot = u.x * v.x + u.y * v.y + u.z * v.z;
            EXPECT_EQ(direction_is_perpendicular[a][b], dot == 0);
            EXPECT_EQ(direction_is_opposite[a][b], dot == -1);
            EXPECT_EQ(clasp_turn[a][b], dot == 0 ? lattice_direction_of_step(cross) : -1);
            // A quarter turn about a takes a perpendicular b to a x b and leaves a parallel b
            // alone. Turning east about up gives (0, 0, 1) x (1, 0, 0) = (0, 1, 0), north.
            EXPECT_EQ(direction_rotation[a][b], dot == 0 ? lattice_direction_of_step(cross) : b);
        }
    }
    EXPECT_EQ(lattice_direction_of_step({1, 1, 0}), -1);
    char letter = 0;
    EXPECT_TRUE(get_newsud_dir(&letter, {0, 0, -1}));
    EXPECT_EQ(letter, 'D');
    EXPECT_FALSE(get_newsud_dir(&letter, {0, 2, 0}));
    // The result points from the second point to the first: y goes from 5 to 4, hence south.
    EXPECT_EQ(lattice_direction_between({3, 4, 5}, {3, 5, 5}), kSouth);
}

}  // namespace
