// Joining open components end to end: the records move whole, the repeating forms end,
// and a refused join changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construct/join.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

struct Join : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

std::vector<Point> arc(int n, double x0, double y) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) p.push_back(Point{x0 + k, y, 0});
    return p;
}

std::string names() {
    std::string s;
    for (int c = 0; c < model::component_count; c++)
        s += std::string(c ? " " : "") + model::component_table[c].name;
    return s;
}

// Joining two components moves the records behind them down whole: names, radii and
// hidden bits stay with their components.
TEST_F(Join, RecordsBehindAJoinMoveWhole) {
    add_component(arc(3, 0, 0), false, "p");
    add_component(arc(3, 3, 0), false, "q");
    add_component(circle(5, 1.0, 0.0, 50), true, "r");
    add_component(arc(2, 0, 9), false, "s");
    model::component_table[2].cyl_rad = 0.3;
    model::component_table[3].flags = kComponentHidden;
    ASSERT_TRUE(join_components_at_beads(2, 3));
    ASSERT_EQ(model::component_count, 3);
    EXPECT_EQ(names(), "p r s");
    EXPECT_EQ(component_bead_count(0), 6);
    EXPECT_EQ(model::component_table[1].cyl_rad, 0.3);
    EXPECT_EQ(model::component_table[2].flags, kComponentHidden);
    EXPECT_TRUE(consistent());
}

// The later component is moved next to the earlier one, and reversed so that a last
// bead meets a first bead.
TEST_F(Join, DistantEndsAreBroughtTogether) {
    add_component(arc(3, 0, 0), false, "a");
    add_component(circle(4, 1.0, 0.0, 40), true, "b");
    add_component(arc(3, 10, 0), false, "c");
    tag_bead_data();
    EXPECT_EQ(run("join F0 F2"), "");
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(names(), "a b");
    ASSERT_EQ(component_bead_count(0), 6);
    // a reversed (2, 1, 0), then c as it was (10, 11, 12)
    const double xs[] = {2, 1, 0, 10, 11, 12};
    for (int k = 0; k < 6; k++) EXPECT_EQ(model::bead_positions[k].x, xs[k]) << k;
    EXPECT_TRUE(consistent());
    EXPECT_EQ(run("join F0 L0"), "");
    EXPECT_EQ(model::component_table[0].closed, 1);
}

TEST_F(Join, RefusalsChangeNothing) {
    add_component(arc(4, 0, 0), false, "a");
    add_component(circle(5, 1.0, 0.0, 40), true, "b");
    add_component(arc(3, 10, 0), false, "c");
    const StoreState before = StoreState::take();
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"join 3 3", " *** one or more bad values for bead numbers (3 and 3)\n"},
        {"join 0 12", " *** one or more bad values for bead numbers (0 and 12)\n"},
        {"join -1 3", " *** one or more bad values for bead numbers (-1 and 3)\n"},
        {"join 0 2", " *** inappropriate selection of beads\n"},
        {"join 0 4", " *** can only join open components\n"},
        {"join F0 L7", " *** bad value (7) for component number\n"},
        {"join closest 99", " *** bad value (99) for bead number\n"},
        {"join tes", " *** one or more bad values for bead numbers (0 and 0)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.message);
        EXPECT_TRUE(before.same_as_now());
    }
}

// A lone one-bead component has no partner once everything else is closed: the
// repetition ends there instead of running for ever.
TEST_F(Join, AllEndsWhenAStepJoinsNothing) {
    for (int k = 0; k < 6; k++) add_component(arc(4, 5.0 * k, 0), false);
    add_component({Point{20, 20, 20}}, false);
    for (const char* form : {"join all", "join lcall", "join clall", "join cfall"}) {
        SCOPED_TRACE(form);
        run(form);
        int open = 0;
        for (int c = 0; c < model::component_count; c++) open += model::component_table[c].closed ? 0 : 1;
        EXPECT_LE(open, 1);
        EXPECT_TRUE(consistent());
    }
    int beads = 0;
    for (int c = 0; c < model::component_count; c++) beads += component_bead_count(c);
    EXPECT_EQ(beads, 25);
}

// Ends farther apart than jthresh are not joinable, found through the grid.
TEST_F(Join, JoinableEndsRespectTheThreshold) {
    add_component(arc(3, 0, 0), false);
    add_component(arc(3, 2.5, 0), false);
    add_component(arc(3, 100, 0), false);
    prm::jthresh = 1.0;
    std::vector<char> joinable;
    compute_joinable_ends(joinable);
    const std::vector<char> expected = {0, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(joinable, expected);
    prm::jthresh = 3.0;
    compute_joinable_ends(joinable);
    const std::vector<char> all = {1, 0, 1, 1, 0, 1, 1, 0, 1};
    EXPECT_EQ(joinable, all);
    // the first two arcs join; the rest has no partner within reach
    prm::jthresh = 1.0;
    run("join all");
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(component_bead_count(0), 6);
    EXPECT_EQ(model::component_table[0].closed, 0);
}

// Ends a billion billion units apart with a tiny threshold: the grid's cells saturate
// instead of overflowing, and the answer stays right.
TEST_F(Join, FarOutEndsAndTinyThresholds) {
    add_component({Point{-1e300, 0, 0}, Point{-1e300, 1, 0}}, false);
    add_component({Point{1e300, 0, 0}, Point{1e300, 1e-9, 0}}, false);
    prm::jthresh = 1e-6;
    std::vector<char> joinable;
    compute_joinable_ends(joinable);
    const std::vector<char> expected = {0, 0, 1, 1};
    EXPECT_EQ(joinable, expected);
    run("join all");
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(model::component_table[1].closed, 1);
    EXPECT_TRUE(consistent());
}

}  // namespace
