// The crossing core and the crossing list of the current link: the rule at beads, over
// and under, the sweep against the plain pair loop, the chains and the visit walk, and
// the settings reset clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "physics/crossing_core.h"
#include "physics/crossings.h"
#include "physics/crossings_test_support.h"

using namespace crossings_test;

namespace {

using Crossings = CrossingTest;

// Two rectangles of integer corners, linked once, whose images cross twice: once
// properly at (-2, -2) and once at the origin, a bead of both strands (each strand
// passes straight through).
void add_rectangles_crossing_at_a_shared_bead(int turn, bool flip) {
    auto place = [&](int x, int y, int z) {
        if (flip) x = -x;
        for (int k = 0; k < turn; k++) {
            const int t = x;
            x = -y;
            y = t;
        }
        return Point{(double)x, (double)y, (double)z};
    };
    store_test::add_component(
        {place(-2, 0, 1), place(0, 0, 1), place(2, 0, 1), place(2, -3, 1), place(-2, -3, -1)}, true);
    store_test::add_component(
        {place(0, -2, 0), place(0, 0, 0), place(0, 2, 0), place(-3, 2, 0), place(-3, -2, 0)}, true);
}

TEST_F(Crossings, verify_a_crossing_at_beads_of_both_strands_counts_once) {
    for (int turn = 0; turn < 4; turn++)
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "quarter turns " << turn << (flip ? ", mirrored" : ""));
            store_test::fresh_store();
            add_rectangles_crossing_at_a_shared_bead(turn, flip);
            EXPECT_EQ(find_crossings(), 2);
            EXPECT_EQ(std::abs(physics::diagram_writhe), 2)
                << "the two crossings of a Hopf link have one sign";
            free_crossings();
            EXPECT_EQ(count_projection_crossings(Point{0, 0, 1}), 2);
            EXPECT_EQ(count_projection_crossings(Point{0, 0, -1}), 2);
        }
}

// A strand that passes straight through a bead of the other strand's edge interior, and
// one that only touches a line at a bead and turns back.
TEST_F(Crossings, verify_the_rule_at_a_bead_on_one_strand) {
    // the bead (0, 0) of the first strand lies inside the edge (0, -2)-(0, 2)
    EXPECT_FALSE(planar_segments_cross(-1, -1, 0, 0, 0, -2, 0, 2) &&
                 planar_segments_cross(0, 0, 1, 1, 0, -2, 0, 2));
    EXPECT_NE(planar_segments_cross(-1, -1, 0, 0, 0, -2, 0, 2),
              planar_segments_cross(0, 0, 1, 1, 0, -2, 0, 2));
    // touching the line x = 0 from one side and turning back: no crossing or two
    EXPECT_EQ(planar_segments_cross(-1, -1, 0, 0, 0, -2, 0, 2),
              planar_segments_cross(0, 0, -1, 1, 0, -2, 0, 2));
    // exactly parallel, collinear overlapping and zero-length images never cross
    EXPECT_FALSE(planar_segments_cross(0, 0, 2, 0, 0, 1, 2, 1));
    EXPECT_FALSE(planar_segments_cross(0, 0, 2, 0, 1, 0, 3, 0));
    EXPECT_FALSE(planar_segments_cross(1, 0, 1, 0, 1, -1, 1, 1));
}

// All crossings of `torus 2 3 1200` lie on beads.
TEST_F(Crossings, verify_the_trefoil_of_1200_beads_has_three_crossings) {
    torus("torus 2 3 1200");
    EXPECT_EQ(count_projection_crossings(Point{0, 0, 1}), 3);
    EXPECT_EQ(find_crossings(), 3);
    EXPECT_EQ(physics::diagram_writhe, -3);
    free_crossings();
}

TEST_F(Crossings, verify_equal_heights_make_edge_b_over) {
    store_test::add_component({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    store_test::add_component({{2, -1, 0}, {3, 1, 0}, {1, 1, 0}}, true);
    ASSERT_EQ(find_crossings(), 2);
    for (const CrossingRecord* r = physics::crossing_list_head; r; r = r->next) {
        EXPECT_EQ(r->under_bead, 0) << "edge a, of the first component, is under";
        EXPECT_GE(r->over_bead, 4);
    }
    free_crossings();
}

// Random polygons with many crossings: the sweep finds what the plain loop over the pairs
// finds, in the same order.
TEST_F(Crossings, verify_the_sweep_finds_the_pairs_in_pair_order) {
    sRand(30757);
    for (int trial = 0; trial < 12; trial++) {
        SCOPED_TRACE(trial);
        store_test::fresh_store(2000, 20);
        for (int c = 0; c < 1 + trial % 3; c++) {
            std::vector<Point> points;
            for (int k = 0; k < 60 + 10 * trial; k++) {
                Point p;
                point_random_in_cube(p, 5);
                if (trial % 2) p = Point{std::round(p.x), std::round(p.y), p.z};  // shared lines and beads
                points.push_back(p);
            }
            store_test::add_component(points, (trial + c) % 2 == 0);
        }
        // the count along z decides in the plane of the "z" projection: with beads on
        // shared lines the two agree exactly
        EXPECT_EQ(count_projection_crossings(Point{0, 0, 1}), find_crossings());
        free_crossings();
        ProjectedLink link;
        for (int b = 0; b < model::bead_count; b++) {
            link.x.push_back(model::bead_positions[b].x);
            link.y.push_back(model::bead_positions[b].y);
            link.depth.push_back(model::bead_positions[b].z);
        }
        for_each_edge([&](int j, int c) { link.add_edge(j, model::bead_next[j], c); });
        std::vector<CrossingHit> swept, paired;
        find_projected_crossings(link, swept);
        find_projected_crossings_by_pairs(link, paired);
        ASSERT_EQ(swept.size(), paired.size());
        ASSERT_GT(swept.size(), 10u);
        for (size_t k = 0; k < swept.size(); k++) {
            EXPECT_EQ(swept[k].a, paired[k].a);
            EXPECT_EQ(swept[k].b, paired[k].b);
            EXPECT_EQ(swept[k].fa, paired[k].fa);
        }
        EXPECT_EQ(count_projected_crossings(link), (int)swept.size());
        std::vector<CrossingHit> both;
        EXPECT_EQ(find_projected_crossings_and_count(link, both), (int)swept.size());
        ASSERT_EQ(both.size(), swept.size());
        for (size_t k = 0; k < both.size(); k++) {
            EXPECT_EQ(both[k].a, swept[k].a);
            EXPECT_EQ(both[k].b, swept[k].b);
            EXPECT_EQ(both[k].fb, swept[k].fb);
        }
        // the pairs the store's iterator visits, in its order
        std::vector<std::pair<int, int>> order;
        for_each_edge_pair([&](int j, int, int k, int) { order.push_back({j, k}); });
        std::vector<std::pair<int, int>> found;
        for (const CrossingHit& h : swept) found.push_back({link.edge_start[h.a], link.edge_start[h.b]});
        size_t at = 0;
        for (const auto& pair : found) {
            while (at < order.size() && order[at] != pair) at++;
            EXPECT_LT(at, order.size()) << "hit " << pair.first << " " << pair.second << " out of order";
        }
    }
}

// Every crossing lies in the chains of its two edges, ordered along each edge; the walk
// along the link meets it once over and once under and numbers it at the first meeting.
TEST_F(Crossings, verify_chains_and_visits) {
    for (const NamedLink& link : named_links()) {
        SCOPED_TRACE(link.name);
        store_test::fresh_store(5000, 20);
        link.build();
        const int n = find_crossings();
        ASSERT_GE(n, link.crossing_number);
        int on_edges = 0;
        for (int b = 0; b < model::bead_count; b++) {
            int in_chain = 0;
            double t = -1;
            for (const CrossingRecord* r = physics::crossing_chain_heads[b]; r;
                 r = next_in_chain(r, b), in_chain++) {
                const double here = r->over_bead == b ? r->over_t : r->under_t;
                EXPECT_GE(here, t);
                t = here;
            }
            EXPECT_EQ(in_chain, physics::crossing_edge_counts[b]);
            on_edges += in_chain;
        }
        EXPECT_EQ(on_edges, 2 * n);
        number_crossing_visits();
        std::vector<int> overs(n), unders(n), numbers;
        int visit = 0;
        bool alternating = true, previous_over = false;
        for_each_crossing_visit([&](CrossingRecord* r, bool over) {
            ++visit;
            (over ? overs : unders)[r->id]++;
            EXPECT_EQ(over ? r->over_visit : -r->under_visit, visit);
            if (std::find(numbers.begin(), numbers.end(), r->number) == numbers.end())
                numbers.push_back(r->number);
            if (visit > 1 && over == previous_over) alternating = false;
            previous_over = over;
        });
        EXPECT_EQ(visit, 2 * n);
        for (int k = 0; k < n; k++) EXPECT_TRUE(overs[k] == 1 && unders[k] == 1) << "crossing " << k;
        for (int k = 0; k < n; k++) EXPECT_EQ(numbers[k], k + 1);
        if (std::string(link.name).rfind("torus 2", 0) == 0 || std::string(link.name) == "trefoil") {
            EXPECT_TRUE(alternating);
        }
        free_crossings();
    }
}

// The limits in their order, each with its message; the crossing count is the last.
TEST_F(Crossings, verify_the_limits_and_their_messages) {
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* message;  // null: the limits pass
    };
    const Case cases[] = {
        {"nothing", [] {}, "nothing loaded"},
        {"too many beads", [] { prm::mxbx = 5, torus("torus 2 3"); },
         "number of beads (80) exceeds maximum number allowed (5) for this operation, try setting mxbx = 80"},
        {"open component",
         [] {
             store_test::add_component(store_test::circle(6), true),
                 store_test::add_component(store_test::circle(6, 1), false);
         },
         "component #1 is not closed"},
        {"two beads",
         [] {
             store_test::add_component({{0, 0, 0}, {1, 0, 0}}, true);
         },
         "component #0 has too few vertices"},
        {"334 crossings", [] { torus("torus 2 334 4000"); }, "too many crossings (334)"},
        {"333 crossings", [] { torus("torus 2 333 4000"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_test::fresh_store(5000, 20);
        c.build();
        bool passed = true;
        const std::string shown = store_test::output_of([&] { passed = check_crossing_limits(); });
        if (!c.message) {
            EXPECT_TRUE(passed);
            EXPECT_EQ(shown, "");
            continue;
        }
        EXPECT_FALSE(passed);
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
    // the writhe lets open components through, and each still needs three beads
    store_test::fresh_store();
    store_test::add_component(store_test::circle(6), false);
    EXPECT_EQ(store_test::run("writhe"), "writhe is 0\n");
    EXPECT_EQ(physics::crossing_require_closed, 1);
}

TEST_F(Crossings, verify_reset_brings_back_the_z_projection_and_frees_the_buffers) {
    torus("torus 2 3");
    physics::crossing_projection_index = 0;
    physics::crossing_projection_kind = 1;
    const int side_view = count_current_crossings();  // the "x" projection looks along x
    EXPECT_NE(side_view, 3);
    EXPECT_EQ(side_view, count_projection_crossings(Point{1, 0, 0}));
    ASSERT_NE(physics::crossing_chain_heads, nullptr);
    store_test::run("reset");
    EXPECT_EQ(physics::crossing_projection_index, 2);
    EXPECT_EQ(physics::crossing_projection_kind, 4);
    EXPECT_STREQ(crossing_projection_name(), "z");
    EXPECT_EQ(physics::crossing_chain_heads, nullptr);
    EXPECT_EQ(count_current_crossings(), 3);
}

}  // namespace
