// Obstacles in the occupancy, shape and move counts, chain distances and the direction
// word of small lattice knots.
#include <gtest/gtest.h>

#include <string>

#include "lattice/lattice_sites.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

// Eight vertices around the free site (1, 1, 0). All four corners would flip onto that one site.
const char* kTwoSquare = "0 0 0\n1 0 0\n2 0 0\n2 1 0\n2 2 0\n1 2 0\n0 2 0\n0 1 0\n";

// The first four counts sort the edges by the turns at their two ends, so they add up to the edge
// count: 2 + 2 + 4 + 0 = 8 for the 3 x 1 rectangle. Its two U edges are the -2 moves, and none of
// its corners can flip, since the site opposite each corner is a vertex of the knot.
TEST(LatticeCounts, ShapesAndMovesOfSmallKnots) {
    struct Case {
        const char* name;
        std::string text;
        int straight, u_turns, one_turn, two_turns, sticks, minus2, zero;
        const char* word;
    } cases[] = {
        {"unit square", kSquare, 0, 4, 0, 0, 4, 0, 0, "ENWS"},
        {"2 x 2 square", kTwoSquare, 0, 0, 8, 0, 4, 0, 4, "EENNWWSS"},
        {"3 x 1 rectangle", rectangle_text(3), 2, 2, 4, 0, 4, 2, 0, "EEENWWWS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto knot = knot_from_text(c.text);
        ASSERT_TRUE(knot);
        int straight, u_turns, one_turn, two_turns;
        clk_get_statistics(*knot, &straight, &u_turns, &one_turn, &two_turns);
        EXPECT_EQ(straight, c.straight);
        EXPECT_EQ(u_turns, c.u_turns);
        EXPECT_EQ(one_turn, c.one_turn);
        EXPECT_EQ(two_turns, c.two_turns);
        EXPECT_EQ(bfacf_number_sticks(*knot), c.sticks);
        int minus2, zero, plus2;
        bfacf_number_moves(*knot, &minus2, &zero, &plus2);
        if (knot->edge_count == 4) {
            // Each edge has four perpendicular directions, and the one pointing into the square
            // meets the opposite edge: 4 * 3 = 12.
            EXPECT_EQ(plus2, 12);
        } else {
            EXPECT_EQ(minus2, c.minus2);
            EXPECT_EQ(zero, c.zero);
            EXPECT_EQ(number_type0_moves(*knot), c.zero);
        }
        EXPECT_EQ(get_NEWS(*knot), c.word);
        // A closed component has as many vertices as edges.
        EXPECT_EQ(count_lattice_value(*knot, 1), knot->edge_count);
    }
    // A direction word exists for one component only, while the point array joins both: index 4 is
    // the first point of the second square, in the coordinates of the text.
    auto link = knot_from_text(std::string(kSquare) + "\n5 5 5\n6 5 5\n6 6 5\n5 6 5\n");
    EXPECT_EQ(get_NEWS(*link), "unknown");
    EXPECT_EQ(copy_CLKP_to_array(*link).size(), 8u);
    EXPECT_EQ(copy_CLKP_to_array(*link)[4].x, 5);
}

TEST(LatticeCounts, CornerSitesFilledLeaveNoFlip) {
    auto knot = knot_from_text(kTwoSquare);
    EXPECT_TRUE(type0_moves_possible(*knot));
    // Writes the value to the sites the corners would flip to. The four corners share the centre,
    // so a single site is added.
    fill_clear_0moves(*knot, 1);
    EXPECT_FALSE(type0_moves_possible(*knot));
    EXPECT_EQ(bfacf_info_filled(*knot), 9);  // the eight vertices and the centre
    fill_clear_0moves(*knot, 0);
    EXPECT_EQ(number_type0_moves(*knot), 4);
}

TEST(LatticeLookup, ChainDistances) {
    auto knot = knot_from_text(kTwoSquare + std::string("\n9 9 9\n10 9 9\n10 10 9\n9 10 9\n"));
    ASSERT_TRUE(knot);
    const _edge* first = knot->first_component->first_edge;
    EXPECT_EQ(edge_chain_distance(first, first->next), 1);
    EXPECT_EQ(edge_chain_distance(first, first->prev), 1);
    // Distance is taken the shorter way round, so 4 is the largest possible on a ring of 8.
    EXPECT_EQ(edge_chain_distance(first, first->next->next->next->next), 4);
    // Edges of different components get a huge value instead of an error.
    EXPECT_EQ(edge_chain_distance(first, knot->last_component->first_edge), 1000000000);
    EXPECT_EQ(clk_count_edges(first), 8);
    EXPECT_EQ(edge_distance_between(*knot, {0, 0, 0}, {2, 2, 0}), 4);
    // The code tells which point has no edge: -1 for the first, -2 for the second.
    EXPECT_EQ(edge_distance_between(*knot, {5, 0, 0}, {2, 2, 0}), -1);
    EXPECT_EQ(edge_distance_between(*knot, {0, 0, 0}, {5, 0, 0}), -2);
    IntPoint p = {1, 0, 0};
    // The point is passed by reference and rewritten, so a caller that still needs the knot
    // coordinates must keep a copy.
    _edge* e = find_edge_at(*knot, p);
    ASSERT_TRUE(e);
    EXPECT_TRUE(same_point(p, e->start));  // now in lattice coordinates
}

TEST(LatticeObstacles, BoxesWallsSpheresAndDilation) {
    LatticeSizeGuard size(16);
    auto knot = knot_from_text(kSquare);
    ASSERT_TRUE(knot);
    const long long knot_sites = bfacf_info_filled(*knot);
    set_lattice_box(*knot, {3, 3, 3}, {2, 5, 5});  // high corner below the low one in x
    EXPECT_EQ(bfacf_info_filled(*knot), knot_sites);
    set_lattice_box(*knot, {-100, -100, -100}, {100, 100, 100});  // clamped to the box
    EXPECT_EQ(bfacf_info_filled(*knot), lattice_size_total);
    clear_lattice_box(*knot, {-100, -100, -100}, {100, 100, 100});
    // Clearing the whole box also wiped the knot's own vertices, which must be marked again before
    // the wall counts.
    mark_knot_sites(*knot);

    int positions[6] = {};
    // Starting from -1 shows that a refused call writes the code too.
    int code = -1;
    for (const char* bad : {"x", "*x", "+q", "+"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(place_lattice_wall(*knot, bad, 0, positions, &code));
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(bfacf_info_filled(*knot), knot_sites);
    ASSERT_TRUE(place_lattice_wall(*knot, "+x", 0, positions, &code));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(positions[3], 2);  // the square spans x 0 .. 1 in knot coordinates
    EXPECT_EQ(bfacf_info_filled(*knot), knot_sites + 13 * 13);  // 2 - 8 .. 8 - 2 on y and z
    // Repeating a wall succeeds but adds no site. Its code 0 equals that of a refused text, so
    // only the return value tells them apart.
    ASSERT_TRUE(place_lattice_wall(*knot, "+x", 0, positions, &code));
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(place_lattice_wall(*knot, "-Y", 5, positions, &code));  // |0| < 5: no wall
    EXPECT_EQ(bfacf_info_filled(*knot), knot_sites + 13 * 13);

    clear_lattice_box(*knot, {-100, -100, -100}, {100, 100, 100});
    std::string message;
    bfacf_set_lattice_sphere(*knot, 1, &message, 100, 0, 0, 0);
    EXPECT_EQ(message, "filling lattice with sphere of radius 100.00 centered at (0.00, 0.00, 0.00)\n");
    EXPECT_EQ(bfacf_info_filled(*knot), 14 * 14 * 14);  // never the outermost layer
    // The layer the sphere spared is now the filled part: 4096 - 2744 = 1352 sites.
    invert_lattice(*knot);
    EXPECT_EQ(bfacf_info_filled(*knot), lattice_size_total - 14 * 14 * 14);
    invert_lattice(*knot);
    clear_lattice_box(*knot, {-100, -100, -100}, {100, 100, 100});
    // The seed lies next to the outermost layer. One pass gives the seed and five neighbours, and
    // the new sites must not spread within that same pass.
    site_at(*knot, {1, 5, 5}) = 1;
    dilate_lattice(*knot);
    EXPECT_EQ(bfacf_info_filled(*knot), 6);  // five inner neighbours; (0, 5, 5) stays free
    EXPECT_EQ(site_at(*knot, {0, 5, 5}), 0);
}

}  // namespace
