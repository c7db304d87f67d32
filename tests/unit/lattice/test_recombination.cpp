// Recombination sites and reconnections of small lattice knots: which pairs are sites,
// a direct site splitting one component and joining two, an inverted site reversing a
// chain, and the limits of the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "core/random.h"
#include "lattice/lattice_moves.h"
#include "lattice/lattice_sites.h"
#include "lattice/recombination.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

// Puts the search settings back after each test.
struct Recombination : ::testing::Test {
    void SetUp() override { random_set_state(4711); }
    void TearDown() override {
        clk_recombo_direct = 1;
        clk_recombo_limit = 0;
        clk_min_arc_length_distance = clk_max_arc_length_distance = 0;
    }
};

struct Found {
    int count = 0;
    int distance = -1;
};
void note_site(_edge* e, _edge* f, void* context) {
    Found& found = *static_cast<Found*>(context);
    ++found.count;
    found.distance = edge_chain_distance(e, f);
}

bool map_is_clear(const CubicLatticeKnot& knot) {
    for (long long i = 0; i < lattice_size_total; ++i)
        if (knot.site_edge_map[i]) return false;
    return true;
}

// The edge counts of the components in list order.
std::vector<int> component_sizes(const CubicLatticeKnot& knot) {
    std::vector<int> sizes;
    for (const _comp* c = knot.first_component; c; c = c->next) sizes.push_back(c->edge_count);
    return sizes;
}

TEST_F(Recombination, RectangleSplitsIntoTwoSquaresAndJoinsAgain) {
    auto knot = knot_from_text(rectangle_text(3));
    ASSERT_TRUE(knot);
    set_knot_fugacity(*knot, 0.17);
    Found found;
    EXPECT_EQ(find_recombination_sites(*knot, note_site, &found), 1);
    EXPECT_EQ(found.distance, 4);
    EXPECT_TRUE(map_is_clear(*knot));

    EXPECT_EQ(recombination_step(*knot), 1);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
    EXPECT_EQ(knot->lattice_component_count, 2);
    EXPECT_EQ(component_sizes(*knot), (std::vector<int>{4, 4}));
    EXPECT_EQ(knot->edge_count, 8);
    EXPECT_EQ(knot->last_component->id, 1);
    EXPECT_DOUBLE_EQ(knot->last_component->z, 0.17);
    EXPECT_DOUBLE_EQ(knot->last_component->p_plus2, knot->first_component->p_plus2);

    // the two squares face each other across one square: one site, across components
    found = {};
    EXPECT_EQ(find_recombination_sites(*knot, note_site, &found), 1);
    EXPECT_EQ(found.distance, 1000000000);
    EXPECT_EQ(recombination_step(*knot), 1);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
    EXPECT_EQ(knot->lattice_component_count, 1);
    EXPECT_EQ(component_sizes(*knot), (std::vector<int>{8}));
    EXPECT_EQ(knot->first_component->id, 0);
}

TEST_F(Recombination, SearchSettingsChooseThePairs) {
    struct Case {
        const char* name;
        std::string text;
        unsigned char direct, limit;
        int min, max;
        int sites;
    } cases[] = {
        {"square: its pairs are neighbours on the chain", kSquare, 1, 0, 0, 0, 0},
        {"2 x 1 rectangle: the same", rectangle_text(2), 1, 0, 0, 0, 0},
        {"3 x 1 rectangle", rectangle_text(3), 1, 0, 0, 0, 1},
        {"3 x 1 rectangle, distance at least 5", rectangle_text(3), 1, 0, 5, 0, 0},
        {"3 x 1 rectangle, distance at most 4", rectangle_text(3), 1, 0, 0, 4, 1},
        {"3 x 1 rectangle, distance at most 3", rectangle_text(3), 1, 0, 0, 3, 0},
        {"3 x 1 rectangle, parallel pairs", rectangle_text(3), 0, 0, 0, 0, 0},
        {"5 x 1 rectangle", rectangle_text(5), 1, 0, 0, 0, 3},
        {"5 x 1 rectangle, limited (one component)", rectangle_text(5), 1, 1, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto knot = knot_from_text(c.text);
        ASSERT_TRUE(knot);
        clk_recombo_direct = c.direct;
        clk_recombo_limit = c.limit;
        clk_min_arc_length_distance = c.min;
        clk_max_arc_length_distance = c.max;
        EXPECT_EQ(find_recombination_sites(*knot, nullptr), c.sites);
    }
}

TEST_F(Recombination, LimitingKeepsDirectPairsInsideOneComponentOfALink) {
    // any of its five sites splits the 7 x 1 rectangle into two rectangles, one of them
    // at least 3 x 1 and so with a site of its own
    auto knot = knot_from_text(rectangle_text(7));
    ASSERT_TRUE(knot);
    ASSERT_EQ(recombination_step(*knot), 5);
    ASSERT_EQ(knot->lattice_component_count, 2);
    const int open = find_recombination_sites(*knot, nullptr);
    clk_recombo_limit = 1;
    const int limited = find_recombination_sites(*knot, nullptr);
    EXPECT_LT(limited, open);
    // what is left under the limit joins the two components
    recombo_pair_count = 0;
    find_recombination_sites(*knot, recombo_record_pair);
    for (int i = 0; i < recombo_pair_count; ++i)
        EXPECT_NE(recombo_pairs[i].first->component, recombo_pairs[i].second->component);
}

TEST_F(Recombination, InvertedSiteReversesTheChainBetweenItsEdges) {
    // two parallel East edges one above the other, in one component
    auto knot = knot_from_text(news_text("ESUUWWNDEENWWDSE"));
    ASSERT_TRUE(knot);
    clk_recombo_direct = 0;
    const int sites = find_recombination_sites(*knot, nullptr);
    ASSERT_GT(sites, 0);
    const long long taken = taken_sites(*knot);
    EXPECT_EQ(recombination_step(*knot), sites);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
    EXPECT_EQ(knot->lattice_component_count, 1);
    EXPECT_EQ(knot->edge_count, 16);
    EXPECT_EQ(taken_sites(*knot), taken);
    EXPECT_NE(get_NEWS(*knot), "ESUUWWNDEENWWDSE");
}

// The pairs of a search in the order it reports them.
using PairList = std::vector<std::pair<const _edge*, const _edge*>>;
void append_pair(_edge* e, _edge* f, void* context) { static_cast<PairList*>(context)->push_back({e, f}); }

// The search written out plainly: the edge starting at each neighbour site is found by a
// scan of every closed edge, chain positions by walking each component.
PairList reference_sites(CubicLatticeKnot& knot) {
    std::vector<_edge*> closed;
    std::map<const _edge*, int> position;
    for (_comp* c = knot.first_component; c; c = c->next) {
        if (c->open_walk()) continue;
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) closed.push_back(e), position[e] = i;
    }
    auto distance = [&](const _edge* e, const _edge* f) {
        if (e->component != f->component) return 1000000000;
        const int d = std::abs(position[e] - position[f]);
        return std::min(d, e->component->edge_count - d);
    };
    const int max = clk_max_arc_length_distance == 0 ? 1000000000 : clk_max_arc_length_distance;
    PairList pairs;
    for (_edge* e : closed)
        for (int j = 0; j < 4; ++j) {
            const IntPoint t = point_plus(e->start, direction_unit[direction_perpendicular[e->direction][j]]);
            _edge* g = nullptr;
            for (_edge* x : closed)
                if (same_point(x->start, t)) g = x;
            if (!g) continue;
            _edge* f = clk_recombo_direct ? g->prev : g;
            if (clk_recombo_direct) {
                if (clk_recombo_limit && f->component == e->component && knot.lattice_component_count > 1)
                    continue;
                if (direction_opposite[f->direction] != e->direction) continue;
            } else if (f->direction != e->direction) {
                continue;
            }
            if (f->id >= e->id) continue;
            const int d = distance(e, f);
            if (d < clk_min_arc_length_distance || d > max) continue;
            if (e->next == f->prev || e->prev == f->next) continue;
            pairs.push_back({e, f});
        }
    return pairs;
}

TEST_F(Recombination, SearchFindsTheSamePairsInTheSameOrderAsAPlainScan) {
    struct Setting {
        unsigned char direct, limit;
        int min, max;
    } settings[] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 6, 40}, {0, 0, 3, 0}};
    // seeded knots grown from the square, some split into links by recombination, and a
    // knot with an open walk beside it (its edges take no part)
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        random_set_state(seed);
        auto knot = knot_from_text(seed == 6 ? std::string(kSquare) + "\n5 0 0\n6 0 0\n6 1 0\n7 1 0\n"
                                             : std::string(kSquare));
        ASSERT_TRUE(knot);
        set_knot_fugacity(*knot, 0.25);
        const int length = 60 + 90 * seed;
        while (knot->edge_count < length) perform_move(*knot);
        for (int r = 0; r < seed % 3; ++r) recombination_step(*knot);
        for (int i = 0; i < 2000; ++i) perform_move(*knot);
        const bool all_closed = seed != 6;  // the structural check knows closed polygons only
        if (all_closed) {
            ASSERT_EQ(validate_lattice_knot(*knot), 0);
        }
        size_t pairs = 0;
        for (const Setting& s : settings) {
            SCOPED_TRACE(testing::Message() << "direct " << int(s.direct) << " limit " << int(s.limit)
                                            << " distances " << s.min << ".." << s.max);
            clk_recombo_direct = s.direct;
            clk_recombo_limit = s.limit;
            clk_min_arc_length_distance = s.min;
            clk_max_arc_length_distance = s.max;
            const PairList expected = reference_sites(*knot);
            PairList found;
            EXPECT_EQ(find_recombination_sites(*knot, append_pair, &found), (int)expected.size());
            EXPECT_EQ(found, expected);
            EXPECT_TRUE(map_is_clear(*knot));
            pairs += expected.size();
        }
        EXPECT_GT(pairs, 0u);  // the knots have sites to find
        clk_recombo_direct = 1;
        clk_recombo_limit = 0;
        clk_min_arc_length_distance = clk_max_arc_length_distance = 0;
        // a long run of searches and reconnections stays a valid knot
        for (int i = 0; i < 200; ++i) {
            recombination_step(*knot);
            for (int m = 0; m < 50; ++m) perform_move(*knot);
        }
        if (all_closed) {
            EXPECT_EQ(validate_lattice_knot(*knot), 0);
        }
        const PairList expected = reference_sites(*knot);
        PairList found;
        find_recombination_sites(*knot, append_pair, &found);
        EXPECT_EQ(found, expected);
    }
}

TEST_F(Recombination, PairBufferGrowsByFortyPercentAndOneHundredEight) {
    reset_recombo_pairs();
    auto knot = knot_from_text(rectangle_text(3));
    ASSERT_TRUE(knot);
    _edge* a = knot->edge_pool[0];
    _edge* b = knot->edge_pool[1];
    for (int i = 0; i < 108; ++i) recombo_record_pair(a, b);
    EXPECT_EQ(recombo_pair_capacity, 108);
    recombo_record_pair(a, b);
    EXPECT_EQ(recombo_pair_capacity, 259);
    EXPECT_EQ(recombo_pair_count, 109);
    recombo_record_pair(nullptr, b);  // refused, nothing recorded
    EXPECT_EQ(recombo_pair_count, 109);
    reset_recombo_pairs();
}

}  // namespace
