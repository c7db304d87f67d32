// Exchanging components and reversing their beads: the beads' data goes with them, and
// holders of bead numbers learn the new numbering.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "construct/component_order.h"
#include "core/commands.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/store_listeners.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// Checks the commands and calls that reorder components, or the beads inside them, on a link of
// three: a closed one on beads 0-4, an open one on 5-7 and a closed one on 8-11. The tests act on
// the global model arrays and compare them with copies taken beforehand. As that store is shared,
// SetUp() rebuilds it, and some tests call it again between commands to get back to the same
// twelve beads.
struct ComponentOrder : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        add_component(circle(5, 1.0, 0.0, 0.0), true, "first");
        add_component(line(3, 1.0, 10.0), false, "second");
        add_component(circle(4, 2.0, 5.0, 20.0), true, "third");
        // The tags go on after the last component is added, so that all twelve beads carry them
        // when bead_data_follows_positions() is asked.
        tag_bead_data();
    }
    void TearDown() override { fresh_store(); }
};

TEST_F(ComponentOrder, ExchangedComponentsTakeTheirBeadsAndRecordsAlong) {
    const std::vector<Point> first(model::bead_positions, model::bead_positions + 5);
    const std::vector<Point> third(model::bead_positions + 8, model::bead_positions + 12);
    std::vector<int> seen;
    // The lambda writes into a local vector, so the listener has to be removed before the test
    // returns.
    bead_renumber_listeners.enter("test", [&](const BeadRenumbering& map) { seen = map; });
    ASSERT_TRUE(exchange_components(2, 0));
    bead_renumber_listeners.remove("test");

    ASSERT_EQ(model::component_count, 3);
    EXPECT_STREQ(model::component_table[0].name, "third");
    EXPECT_STREQ(model::component_table[1].name, "second");
    EXPECT_STREQ(model::component_table[2].name, "first");
    EXPECT_EQ(model::component_table[0].last_bead, 3);
    // third brings 4 beads and second has 3, so first now starts at 4 + 3 = 7; second keeps its
    // place in the table but its beads move down by one.
    EXPECT_EQ(model::component_table[2].first_bead, 7);
    EXPECT_FALSE(model::component_table[1].closed);
    for (int k = 0; k < 4; k++) EXPECT_EQ(model::bead_positions[k].x, third[k].x) << k;
    for (int k = 0; k < 5; k++) EXPECT_EQ(model::bead_positions[7 + k].y, first[k].y) << k;
    EXPECT_TRUE(bead_data_follows_positions());
    EXPECT_TRUE(consistent());
    // old bead 0 (the first component's first) is bead 7 now, old bead 8 bead 0
    const std::vector<int> expected = {7, 8, 9, 10, 11, 4, 5, 6, 0, 1, 2, 3};
    EXPECT_EQ(seen, expected);
}

TEST_F(ComponentOrder, RefusedNumbersChangeNothing) {
    const StoreState before = StoreState::take();
    // Three components have the indices 0 to 2, so 3 is the first number past the end.
    EXPECT_FALSE(exchange_components(0, 3));
    EXPECT_FALSE(exchange_components(-1, 1));
    EXPECT_EQ(run("swap 1 7"), " *** no component with that number\n");
    EXPECT_EQ(run("swap foo"), " *** unknown option `foo'\n");
    EXPECT_EQ(run("swap dir +w"), " *** unknown direction `w'\n");
    EXPECT_EQ(run("swap dir 1 2"), " *** incorrect usage of command\n");
    EXPECT_TRUE(before.same_as_now());
}

TEST_F(ComponentOrder, OneNumberSwapsWithARandomOtherComponent) {
    for (int seed = 1; seed < 40; seed++) {
        sRand(seed);
        // Rebuilt for each seed, because the check after `swap 1` relies on second standing at
        // index 1 beforehand.
        fresh_store();
        add_component(circle(5, 1.0, 0.0, 0.0), true, "first");
        add_component(line(3, 1.0, 10.0), false, "second");
        add_component(circle(4, 2.0, 5.0, 20.0), true, "third");
        run("swap 1");
        EXPECT_STRNE(model::component_table[1].name, "second") << seed;  // never with itself
        run("swap");
        EXPECT_TRUE(consistent());
    }
}

TEST_F(ComponentOrder, ReversalTurnsTheBeadOrder) {
    const std::vector<Point> second(model::bead_positions + 5, model::bead_positions + 8);
    reverse_component_beads(1);
    for (int k = 0; k < 3; k++) EXPECT_EQ(model::bead_positions[5 + k].x, second[2 - k].x) << k;
    EXPECT_EQ(run("revbeads 3"), " *** no component with that number\n");
    EXPECT_EQ(run("revbeads last"), " *** unknown option `last'\n");

    // at random: each component either way, the bead set unchanged
    const std::vector<Point> before(model::bead_positions, model::bead_positions + model::bead_count);
    int reversed = 0;
    for (int seed = 1; seed <= 20; seed++) {
        sRand(seed);
        // Puts back the positions only, which is enough here since the loop compares nothing else.
        std::copy(before.begin(), before.end(), model::bead_positions);
        run("revbeads random");
        if (model::bead_positions[0].x != before[0].x || model::bead_positions[0].y != before[0].y)
            reversed++;
        // Reversing beads 5 to 7 sends k to 12 - k: 5 and 7 trade places and 6 stays.
        for (int k = 5; k < 8; k++)
            EXPECT_TRUE(model::bead_positions[k].x == before[k].x ||
                        model::bead_positions[k].x == before[12 - k].x);
    }
    // Over twenty seeds both outcomes have to turn up, so a choice stuck on one direction fails
    // one of these two bounds.
    EXPECT_GT(reversed, 0);
    EXPECT_LT(reversed, 20);
}

}  // namespace

namespace {

std::string names() {
    std::string s;
    for (int c = 0; c < model::component_count; c++)
        s += std::string(c ? " " : "") + model::component_table[c].name;
    return s;
}

// Sorting keys: each option gives its order, and the beads' data and the whole records
// travel with the components.
TEST_F(ComponentOrder, SortOptions) {
    // first: 5 beads at z 0, second: 3 open at y 10, third: 4 beads at z 5 (x 20)
    const struct {
        const char* line;
        const char* order;
    } cases[] = {
        {"swap size", "second third first"},   {"swap nedges", "second third first"},
        {"swap length", "second first third"}, {"swap rev", "third second first"},
        {"swap up", "third first second"},     {"swap up 2", "second third first"},
        {"swap down", "second third first"},   {"swap znew", "first second third"},
        {"swap dir -x", "third second first"}, {"swap dir 0 -1 0", "second first third"},
        {"swap dir +z", "first second third"},
    };
    // Up N moves component c to place (c + N) mod 3, so `up 2` and `down` give the same order. By
    // length, second has 2 edges of 1, first a perimeter near 5.9 and third one near 11.3, hence
    // second first third, while by size third (4 beads) comes before first (5).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        model::component_table[1].cyl_rad = 0.125;
        run(c.line);
        EXPECT_EQ(names(), c.order);
        // The record is looked up by name because its index differs from case to case.
        for (int k = 0; k < model::component_count; k++)
            if (std::strcmp(model::component_table[k].name, "second") == 0) {
                EXPECT_EQ(model::component_table[k].cyl_rad, 0.125);
                EXPECT_FALSE(model::component_table[k].closed);
            }
        EXPECT_TRUE(bead_data_follows_positions());
        EXPECT_TRUE(consistent());
    }
    // A shuffle has no fixed order to compare with, so only the count and the store's consistency
    // are checked.
    sRand(5);
    run("swap random");
    EXPECT_EQ(model::component_count, 3);
    EXPECT_TRUE(consistent());
}

// Bead j moves to place j + N in closed components only; the extreme words bring the
// extreme bead to the front.
TEST_F(ComponentOrder, ShiftRenumbersClosedComponents) {
    // Stays usable after each later SetUp(), which builds the same positions again.
    const std::vector<Point> before(model::bead_positions, model::bead_positions + model::bead_count);
    std::vector<int> seen;
    bead_renumber_listeners.enter("test", [&](const BeadRenumbering& map) { seen = map; });
    run("shift 2");
    bead_renumber_listeners.remove("test");
    // Places wrap within a component: in the first one, of 5 beads, bead 0 goes to 2 and bead 3 to
    // (3 + 2) mod 5 = 0.
    EXPECT_EQ(model::bead_positions[2].x, before[0].x);
    EXPECT_EQ(model::bead_positions[0].x, before[3].x);
    EXPECT_EQ(model::bead_positions[10].y, before[8].y);
    for (int k = 5; k < 8; k++) EXPECT_EQ(model::bead_positions[k].x, before[k].x);  // open: stays
    // The map has an entry for each bead of the link, also for those of the open component, which
    // map to themselves.
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(seen[6], 6);

    SetUp();
    // The second number picks the component: only beads 8 to 11 turn, one place back, so old bead
    // 9 arrives at 8.
    run("shift -1 2");
    EXPECT_EQ(model::bead_positions[8].x, before[9].x);
    EXPECT_EQ(model::bead_positions[0].x, before[0].x);
    SetUp();
    run("shift 0.5");  // half of 5 rounds to 3, half of 4 is 2
    EXPECT_EQ(model::bead_positions[3].x, before[0].x);
    EXPECT_EQ(model::bead_positions[10].y, before[8].y);
    SetUp();
    run("shift miny 0");
    for (int b = 1; b < 5; b++) EXPECT_LE(model::bead_positions[0].y, model::bead_positions[b].y);
    // Old bead 4 has the lowest y of the first component, so it is the one brought to place 0.
    EXPECT_EQ(model::bead_positions[0].x, before[4].x);

    SetUp();
    const StoreState unchanged = StoreState::take();
    EXPECT_EQ(run("shift max"), " *** bad parameter (max) with wrong length\n");
    EXPECT_EQ(run("shift 2 7"), " *** no component with that number\n");
    // One argument more than the refused line above, and the command does nothing without a
    // message.
    EXPECT_EQ(run("shift 2 7 1"), "");
    EXPECT_EQ(run("shift maxzz"), "");
    EXPECT_TRUE(unchanged.same_as_now());
    // counts beyond the int range are taken modulo each component's length
    run("shift 1e300");
    // This is the lowest 32-bit int, whose negation does not fit in an int, so it tries the
    // reduction at the edge of the range.
    run("shift -2147483648");
    run("swap down -2147483648");
    EXPECT_TRUE(consistent());
}

}  // namespace
