// Structural edits of the store: opening and closing, collapsing, deleting beads and
// components, keeping one component, splitting edges. Every edit ends consistent,
// every per-bead array stays with its bead, and a refused edit changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/output.h"
#include "io/knot_file_state.h"
#include "model/store_edit.h"
#include "model/store_test_support.h"
#include "physics/relaxation_state.h"
#include "test_line.h"

using namespace store_test;

namespace {

// Each test builds its own components on an empty store, so bead and component numbers in the
// expectations count from 0 in the order of the add_component calls.
struct Edits : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override {
        // The clustered split test and the stuck split test set these two counters by hand; left
        // on, they would change how splits behave in the tests that run afterwards.
        model::cluster_count = 0;
        physics::rejected_move_count = 0;
        fresh_store();
    }
};

// One character per component in table order, so "0010" means that only component 2 is closed.
std::string closed_flags() {
    std::string s;
    for (int c = 0; c < model::component_count; c++) s += model::component_table[c].closed ? '1' : '0';
    return s;
}

// Four open components.
void four_rods() {
    for (int k = 0; k < 4; k++) add_component(line(3, 1.0, 3.0 * k), false);
}

// Each case starts from four open rods. One number picks one component, two numbers pick the range
// between them in either order, and a range is cut off at the last component: "5 to 2" becomes
// 2..3 and gives "0011". A number outside 0..3 on its own picks nothing. The toggle word overrides
// the flag passed in, which is why "open toggle" ends with four closed components.
TEST_F(Edits, CloseAndOpenRanges) {
    struct Case {
        bool closed;
        TestLine line;
        const char* flags;
    } cases[] = {
        {true, {"close", "all"}, "1111"},
        {true, {"close", "a"}, "1111"},
        {true, {"close", "2"}, "0010"},
        {true, {"close", "3", "1"}, "0111"},
        {true, {"close", "2", "to", "9"}, "0011"},
        {true, {"close", "5", "to", "2"}, "0011"},
        {true, {"close", "7"}, "0000"},
        {true, {"close", "-3"}, "0000"},
        {false, {"open", "toggle"}, "1111"},
        {true, {"close", "t"}, "1111"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(c.line.words[1]) + " " + c.line.words[2]);
        fresh_store();
        four_rods();
        // Cleared after the rods are built, so that a 1 afterwards can come only from the call
        // under test.
        prm::dirty = prm::locdirty = 0;
        set_components_closed(c.closed, c.line.args());
        EXPECT_EQ(closed_flags(), c.flags);
        EXPECT_EQ(prm::dirty, 1);  // also when the range is empty
        EXPECT_EQ(prm::locdirty, 1);
        EXPECT_TRUE(consistent());
    }
}

TEST_F(Edits, CloseListsAndRefusesUnknownWords) {
    four_rods();
    model::component_table[2].closed = 1;
    // With no word after the command the call only lists, although it is passed true: the "info"
    // listing that follows still shows component 2 as the one closed component.
    EXPECT_EQ(output_of([] { set_components_closed(true, TestLine{"close"}.args()); }),
              "Component #0 is opened.  Component #1 is opened.  Component #2 is closed.  \n"
              "Component #3 is opened.  \n");
    EXPECT_EQ(output_of([] {
                  set_components_closed(false, TestLine{"open", "info"}.args());
              }),
              "open 0\nopen 1\nclose 2\nopen 3\n");
    // One snapshot serves the whole table, so a refusal that closed anything would also fail the
    // cases after it. Component 2 stays closed here, which makes a wrongly opened component
    // visible as well as a wrongly closed one.
    const StoreState before = StoreState::take();
    struct Case {
        TestLine line;
        const char* output;
    } cases[] = {
        {{"close", "foo"}, " *** unknown option `foo'\n"},  // not component 0
        {{"close", "1", "bar"}, " *** unknown option `1'\n"},
        {{"close", "1", "2", "3", "4"}, " *** unknown option `1'\n"},
        {{"close", "1", "too", "3"}, " *** unknown option `1'\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.line.words[1]);
        EXPECT_EQ(output_of([&] { set_components_closed(true, c.line.args()); }), c.output);
        EXPECT_TRUE(before.same_as_now());
    }
}

// A closed square with two straight beads on each side, corners at 0, 3, 6, 9.
void square_of_twelve() {
    std::vector<Point> p;
    const Point corners[4] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}};
    // Side s supplies beads 3s to 3s+2 and leaves its end corner to the next side, so no corner is
    // stored twice; the modulo leads the last side back to corner 0.
    for (int s = 0; s < 4; s++) {
        const Point& a = corners[s];
        const Point& b = corners[(s + 1) % 4];
        // The product is formed before the division by 3, which keeps the arithmetic in floating
        // point; k / 3 on its own would be integer division and give 0 for each k. Side 1 with k =
        // 2 gives (3, 2, 0), which is bead 5.
        for (int k = 0; k < 3; k++)
            p.push_back(Point{a.x + (b.x - a.x) * k / 3, a.y + (b.y - a.y) * k / 3, 0});
    }
    add_component(p, true, "square");
}

TEST_F(Edits, CollapseRemovesEveryOtherStraightBead) {
    square_of_twelve();
    add_component(line(6, 1.0, 10.0), false, "rod");
    tag_bead_data();
    const std::string out = output_of([] { collapse_straight_beads(); });
    // straight beads 1, 2, 4, 5, 7, 8, 10, 11 of the square and 13..16 of the rod;
    // odd indices stay, the rod's ends stay
    EXPECT_EQ(out, "collapsing edges by removing 6 beads\n");
    // Of the straight beads the even ones go: 2, 4, 8 and 10 leave the square with 12 - 4 = 8, and
    // 14 and 16 leave the rod with 6 - 2 = 4.
    EXPECT_EQ(component_bead_count(0), 8);
    EXPECT_EQ(component_bead_count(1), 4);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());
    EXPECT_EQ(model::bead_positions[8].x, 0.0);   // the rod keeps its first bead
    EXPECT_EQ(model::bead_positions[11].x, 5.0);  // and its last
    // the square's straight beads now all have odd indices; one rod bead is left to go
    EXPECT_EQ(output_of([] { collapse_straight_beads(); }), "collapsing edges by removing 1 bead\n");

    fresh_store();
    add_component(circle(6), true);
    const StoreState before = StoreState::take();
    EXPECT_EQ(output_of([] { collapse_straight_beads(); }), "no edges collapsed\n");
    EXPECT_TRUE(before.same_as_now());
    // with an angle of its own the threshold is that angle: a hexagon's 120 degrees
    EXPECT_EQ(output_of([] { collapse_straight_beads(119.0); }), "collapsing edges by removing 3 beads\n");
}

// The beads lie at 0..3 (small), 4..11 (ring) and 12..16 (rod). Seven are marked but only four go,
// because the two marks on the small ring are ignored: 17 - 4 = 13. Old bead 12 ends up at index
// 9, behind the 4 beads of the small ring and the 5 left in the other.
TEST_F(Edits, RemovingMarkedBeadsMovesEveryArray) {
    allocate_cluster_array();
    add_component(circle(4), true, "small");
    add_component(circle(8, 2.0, 5.0), true, "ring");
    add_component(line(5, 1.0, 9.0), false, "rod");
    tag_bead_data();
    model::bead_flags[12] = 9;
    // Marks have to be cleared for the whole store first, since removal goes by the mark of each
    // bead and a leftover one would delete a bead the test did not choose.
    std::fill(model::bead_marks, model::bead_marks + model::bead_count, 0);
    model::bead_marks[0] = model::bead_marks[1] = 1;  // the small ring would keep 2: keeps 4
    model::bead_marks[5] = model::bead_marks[6] = model::bead_marks[9] = 1;  // the ring keeps 5
    model::bead_marks[14] = 1;                                               // the rod keeps 4
    remove_marked_beads();
    EXPECT_EQ(component_bead_count(0), 4);
    EXPECT_EQ(component_bead_count(1), 5);
    EXPECT_EQ(component_bead_count(2), 4);
    EXPECT_EQ(model::bead_count, 13);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());
    EXPECT_EQ(model::bead_flags[9], 9);  // cluster byte of old bead 12

    // an open component must keep its ends: refused before anything changes
    const StoreState before = StoreState::take();
    std::fill(model::bead_marks, model::bead_marks + model::bead_count, 0);
    // The rod now occupies 9..12. Marking these and clearing 10 would leave it a single inner bead
    // and neither end.
    for (int b = 9; b < 13; b++) model::bead_marks[b] = 1;
    model::bead_marks[10] = 0;
    EXPECT_EQ(output_of([] { remove_marked_beads(); }),
              " *** open component collapsed to less than 2 beads!!  this can't happen!!\n");
    EXPECT_TRUE(before.same_as_now());
}

// Three components with their own settings.
void three_named_components() {
    add_component(circle(5, 1.0, 0.0), true, "a");
    add_component(circle(6, 1.0, 4.0), true, "b");
    add_component(line(4, 1.0, 8.0), false, "c");
    // Each setting is computed from c so that the three records differ; a setting left behind in
    // its old slot or taken from a neighbour then shows up as a wrong value. Component c, for
    // example, gets twist 2.5, ncur 6 and nseg 8.
    for (int c = 0; c < 3; c++) {
        model::component_table[c].cyl_rad = 0.1 * (c + 1);
        model::component_table[c].twist = c + 0.5;
        model::component_table[c].ncur = 4 + c;
        model::component_table[c].nseg = 6 + c;
        model::component_table[c].flags = c == 2 ? kComponentHidden : 0;
        std::snprintf(model::component_table[c].draw_modes, kDrawModesSize, "%s", c == 2 ? "bc" : "s");
        model::component_table[c].rgb[0] = 0.25 * c;
    }
}

// Settings travel with their component when the ones before it go.
TEST_F(Edits, DeletingAComponentKeepsEveryoneElsesSettings) {
    three_named_components();
    // This has to be a copy: the deletion moves component c from slot 2 to slot 1, and a reference
    // would go on pointing at the vacated slot.
    const Component c_before = model::component_table[2];
    tag_bead_data();
    prm::zvareset = 0;
    model::reset_bead_masses_flag = 0;  // keep the tagged masses through the reset
    prm::scmode = 4;                    // own colours: the hue spreading then recolours nothing
    delete_component(1);
    ASSERT_EQ(model::component_count, 2);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());
    const Component& c = model::component_table[1];
    EXPECT_STREQ(c.name, "c");
    EXPECT_EQ(c.cyl_rad, c_before.cyl_rad);
    EXPECT_EQ(c.twist, c_before.twist);
    EXPECT_EQ(c.ncur, c_before.ncur);
    EXPECT_EQ(c.nseg, c_before.nseg);
    EXPECT_EQ(c.flags, kComponentHidden);
    EXPECT_STREQ(c.draw_modes, "bc");
    EXPECT_EQ(c.closed, 0);
    EXPECT_EQ(c.rgb[0], 0.5);
    EXPECT_STREQ(model::component_table[0].name, "a");
    // The full circle of 360 degrees is divided by the two remaining components.
    EXPECT_EQ(prm::hincr, 180.0);  // hues spread over the two left

    // The last component is the case with nothing behind it to move down.
    delete_component(model::component_count - 1);
    EXPECT_EQ(model::component_count, 1);
    EXPECT_STREQ(model::component_table[0].name, "a");
    EXPECT_TRUE(consistent());
}

TEST_F(Edits, DeleteComponentsEdges) {
    three_named_components();
    const StoreState before = StoreState::take();
    // An index equal to the count and a negative index are both ignored without a message, whereas
    // keep_only_component reports the same two values as invalid.
    EXPECT_EQ(output_of([] { delete_component(3); }), "");
    EXPECT_EQ(output_of([] { delete_component(-1); }), "");
    output_of([] { report_message("!an error first, so the next report is no repeat"); });
    EXPECT_EQ(output_of([] { delete_beads_from_line(TestLine{"delete"}.args()); }),
              " *** needs an argument\n");
    EXPECT_TRUE(before.same_as_now());

    // Slot 1 lies beyond the component count once everything is deleted. The flag set here shows
    // whether the record itself is wiped, so that a component added later does not start out
    // selected.
    model::component_table[1].flags = kComponentSelected;
    delete_all_components();
    EXPECT_EQ(model::bead_count, 0);
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(model::component_table[1].flags, 0);
    EXPECT_STREQ(model::component_table[1].name, "");
    EXPECT_EQ(prm::nbeads, 0);
    EXPECT_EQ(prm::ncomps, 0);
}

TEST_F(Edits, DeleteSelectedComponents) {
    three_named_components();
    // The selected components lie on both sides of b. Deleting slot 0 moves c from 2 to 1 and b
    // from 1 to 0, so the selection has to be followed through the renumbering and not by the old
    // indices.
    model::component_table[0].flags |= kComponentSelected;
    model::component_table[2].flags |= kComponentSelected;
    delete_selected_components(0);
    ASSERT_EQ(model::component_count, 1);
    EXPECT_STREQ(model::component_table[0].name, "b");

    fresh_store();
    three_named_components();
    model::component_table[1].flags |= kComponentSelected;
    delete_selected_components(1);  // shift held: the selected one stays
    ASSERT_EQ(model::component_count, 1);
    EXPECT_STREQ(model::component_table[0].name, "b");
    EXPECT_TRUE(consistent());
}

TEST_F(Edits, DeletingBeadsMovesEveryArray) {
    add_component(circle(8), true, "ring");
    add_component(line(7, 1.0, 9.0), false, "rod");
    tag_bead_data();
    delete_beads_by_policy(DeletePolicy::bead, 3);
    // Bead numbers refer to the store as it is now. After bead 3 has gone the ring holds 0..6 and
    // the rod 7..13, so 8 is the rod's second bead and not one of its ends.
    delete_beads_from_line(TestLine{"delete", "us-bead", "8"}.args());
    EXPECT_EQ(model::bead_count, 13);
    EXPECT_EQ(prm::nbeads, 13);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());

    const StoreState before = StoreState::take();
    EXPECT_EQ(output_of([] { delete_beads_by_policy(DeletePolicy::bead); }), " *** missing bead number\n");
    // A second number is refused with the same message as a missing one; neither of the two beads
    // is deleted.
    EXPECT_EQ(output_of([] {
                  delete_beads_from_line(TestLine{"delete", "bead", "4", "4"}.args());
              }),
              " *** missing bead number\n");
    EXPECT_TRUE(before.same_as_now());
}

TEST_F(Edits, DeletePolicies) {
    struct Case {
        const char* name;
        TestLine line;
        int beads_after;
    } cases[] = {
        {"downto a count", {"delete", "downto", "9"}, 9},
        {"downto below zero aims at 5, not 2", {"delete", "downto", "-10"}, 5},
        {"down is downto", {"delete", "down", "-10"}, 5},
        {"downto above the count does nothing", {"delete", "downto", "20"}, 12},
        {"round robin walks the shrinking count", {"delete", "rrobin"}, 6},
        {"minaccel", {"delete", "minaccel"}, 11},
    };
    // Every case begins with 12 beads. In round robin the index goes up by one while the count
    // goes down by one, so the two meet after six deletions and 6 beads remain.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_store();
        prm::dbmin = 1;
        add_component(circle(12), true);
        tag_bead_data();
        delete_beads_from_line(c.line.args());
        EXPECT_EQ(model::bead_count, c.beads_after);
        EXPECT_TRUE(consistent());
        EXPECT_TRUE(bead_data_follows_positions());
    }
    // minaccel takes the bead with the smallest force
    fresh_store();
    add_component(circle(8), true);
    // The forces fall from 10 at bead 0 to 3 at bead 7. The override then puts the minimum at bead
    // 5, where a search that simply returned the first or last bead would be caught.
    for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{10.0 - b, 0, 0};
    model::bead_forces[5] = Point{0.5, 0, 0};
    const Point p5 = model::bead_positions[5], p6 = model::bead_positions[6];
    double least;
    EXPECT_EQ(bead_with_least_force(&least), 5);
    EXPECT_EQ(least, 0.5);
    delete_beads_by_policy(DeletePolicy::minaccel);
    EXPECT_EQ(model::bead_count, 7);
    // The beads behind the deleted one move down by one, so slot 5 now holds the old bead 6. Its
    // position was copied beforehand because the array is changed in place.
    EXPECT_EQ(model::bead_positions[5].x, p6.x);
    EXPECT_NE(model::bead_positions[5].x, p5.x);
}

TEST_F(Edits, DeleteOpenRandomAndCollapsePolicies) {
    three_named_components();
    // The result is not the number of beads deleted: component c has 4 beads, yet the call returns
    // 2, which matches the number of components left.
    EXPECT_EQ(delete_beads_by_policy(DeletePolicy::open), 2);
    EXPECT_STREQ(model::component_table[1].name, "b");
    EXPECT_EQ(delete_beads_by_policy(DeletePolicy::random), 1);
    EXPECT_TRUE(consistent());

    fresh_store();
    square_of_twelve();
    // Beads 2, 4, 8 and 10 go, by the same rule as in the direct call of collapse_straight_beads.
    EXPECT_EQ(output_of([] { delete_beads_by_policy(DeletePolicy::collapse); }),
              "collapsing edges by removing 4 beads\n");
    EXPECT_TRUE(consistent());
}

TEST_F(Edits, KeepOneComponent) {
    three_named_components();
    const StoreState before = StoreState::take();
    EXPECT_EQ(output_of([] { keep_only_component(3); }), " *** invalid parameter `3\n");
    EXPECT_EQ(output_of([] { keep_only_component(-1); }), " *** invalid parameter `-1\n");
    EXPECT_TRUE(before.same_as_now());

    tag_bead_data();
    // Component b moves from beads 5..10 to 0..5 and from slot 1 to slot 0, so data has to be
    // dropped in front of it as well as behind it.
    keep_only_component(1);
    ASSERT_EQ(model::component_count, 1);
    EXPECT_STREQ(model::component_table[0].name, "b");
    EXPECT_EQ(model::component_table[0].cyl_rad, 0.2);
    EXPECT_EQ(model::bead_count, 6);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());
}

// A closed unit square (edges 1.0) and an open rod of edges 0.4.
void square_and_short_rod() {
    // The square has beads 0..3 and the rod 4..6, seven in all; the cylinder numbers and bead
    // limits in the split tests rely on this layout.
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, "sq");
    add_component(line(3, 0.4, 5.0), false, "rod");
}

TEST_F(Edits, SplitEveryEdgeOnce) {
    square_and_short_rod();
    tag_bead_data();
    split_cylinders(SplitForm::every_edge);
    // halves of 0.5 pass minsplitfactor x close = 0.24, halves of 0.2 do not
    EXPECT_EQ(component_bead_count(0), 8);
    EXPECT_EQ(component_bead_count(1), 3);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions(false));
    EXPECT_EQ(model::bead_positions[1].x, 0.5);  // new beads follow their edge's start
    EXPECT_EQ(model::bead_positions[7].y, 0.5);  // the closing edge is split too
    EXPECT_STREQ(model::component_table[1].name, "rod");
}

TEST_F(Edits, SplitByLengthAndCylinder) {
    add_component({{0, 0, 0}, {1.7, 0, 0}, {1.7, 0.4, 0}}, false);
    // 1.7 / 0.5 = 3.4 is rounded up to 4 pieces of 0.425, which takes 3 new beads, so no piece is
    // longer than the length asked for. The edge of 0.4 is already shorter and stays whole.
    split_cylinders_from_line(TestLine{"split", "0.5"}.args());
    EXPECT_EQ(model::bead_count, 6);  // three beads in the edge of 1.7, none in the edge of 0.4
    EXPECT_NEAR(model::bead_positions[1].x, 0.425, 1e-12);
    EXPECT_TRUE(consistent());

    fresh_store();
    square_and_short_rod();
    // The last number counts new beads, not pieces. Cylinder 2 runs from (1, 1) to (0, 1); three
    // beads cut it into quarters, and the first of them sits at index 3 with x = 0.75.
    split_cylinders_from_line(TestLine{"split", "cyl", "2", "3"}.args());
    EXPECT_EQ(component_bead_count(0), 7);
    EXPECT_EQ(model::bead_positions[3].x, 0.75);
    EXPECT_TRUE(consistent());
}

TEST_F(Edits, SplitRefusalsChangeNothing) {
    square_and_short_rod();
    tag_bead_data();
    const StoreState before = StoreState::take();
    struct Case {
        TestLine line;
        const char* output;
    } cases[] = {
        {{"split", "0"}, " *** provide a splitting length above 0\n"},
        {{"split", "-2"}, " *** provide a splitting length above 0\n"},
        {{"split", "foo"}, " *** provide a splitting length above 0\n"},
        {{"split", "cylinder", "7"}, "split cyl <<cylinder number>> [<<number new beads>>]\n"},
        {{"split", "cylinder", "-1"}, "split cyl <<cylinder number>> [<<number new beads>>]\n"},
        {{"split", "cylinder"}, "split cyl <<cylinder number>> [<<number new beads>>]\n"},
        {{"split", "smaxaccel"}, "ignoring...\n"},
        {{"split", "stuck"}, ""},
        {{"split", "redux", "1"}, " *** provide a splitting value of at least 2\n"},
        {{"split", "cylinder", "0", "999999"}, " *** too many beads (1000006) to make construction\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.line.words[1]);
        EXPECT_EQ(output_of([&] { split_cylinders_from_line(c.line.args()); }), c.output);
        EXPECT_TRUE(before.same_as_now());
        // An unchanged capacity shows that the limit is checked before the arrays grow. The last
        // case asks for 7 + 999999 = 1000006 beads.
        EXPECT_EQ(model::bead_capacity, 200);
    }
    // a length too small for the count of pieces to fit (the line reader reads no such number)
    EXPECT_EQ(output_of([] { split_cylinders(SplitForm::by_length, std::nullopt, std::nullopt, 1e-300); }),
              " *** too many beads (2147483646) to make construction\n");
    EXPECT_TRUE(before.same_as_now());
    // The limit applies to the whole link: 7 beads exceed 6, although neither the square with 4
    // nor the rod with 3 does so alone.
    prm::maxsplit = 6;  // a link above maxsplit beads is not split at all
    split_cylinders(SplitForm::every_edge);
    EXPECT_TRUE(before.same_as_now());
}

TEST_F(Edits, SplitLeavesClusteredComponentsWhole) {
    square_and_short_rod();
    add_component({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}}, true, "sq2");
    allocate_cluster_array();
    model::cluster_count = 1;
    // One bead in a cluster is enough to keep its whole component from being split. The rod stays
    // whole because it is too short, so only sq2 grows, from 4 beads to 8.
    model::bead_flags[2] = 1;
    split_cylinders(SplitForm::every_edge);
    EXPECT_EQ(component_bead_count(0), 4);
    EXPECT_EQ(component_bead_count(2), 8);
    EXPECT_EQ(model::bead_flags[2], 1);  // the cluster byte stays with its bead
    // These are the beads of sq2, old and inserted alike; a new bead must start with cluster byte
    // 0 and not with whatever the array held at that index.
    for (int b = 7; b < model::bead_count; b++) EXPECT_EQ(model::bead_flags[b], 0) << b;
    EXPECT_TRUE(consistent());
}

TEST_F(Edits, SplitByForceAndStuckEdges) {
    square_and_short_rod();
    for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{0.1 * b, 0, 0};
    // The large force points along y while the others point along x, so the choice has to go by
    // the size of the vector and not by its x component.
    model::bead_forces[2] = Point{0, 9, 0};
    split_cylinders(SplitForm::most_force, 1);
    // bead 2 had the most force: both its edges got a bead
    EXPECT_EQ(component_bead_count(0), 6);
    // The new order is 0, 1, new, 2, new, 3: the midpoint of edge 1-2 is at index 2 and the
    // midpoint of edge 2-3 at index 4.
    EXPECT_EQ(model::bead_positions[2].x, 1.0);
    EXPECT_EQ(model::bead_positions[2].y, 0.5);
    EXPECT_EQ(model::bead_positions[4].x, 0.5);
    EXPECT_EQ(model::bead_positions[4].y, 1.0);
    EXPECT_TRUE(consistent());

    fresh_store();
    add_component(line(2), false, "one");
    add_component(line(2, 1.0, 0.1), false, "two");
    // The stuck form acts on this count of rejected moves. Both rods are a single edge, and each
    // gets one bead.
    physics::rejected_move_count = 1;
    prm::itstuck = 5;
    prm::iteration = 10;
    split_cylinders(SplitForm::stuck);
    EXPECT_EQ(component_bead_count(0), 3);
    EXPECT_EQ(component_bead_count(1), 3);
    // The target is set itstuck iterations ahead of the current one: 10 + 5 = 15.
    EXPECT_EQ(prm::ittarget, 15);
    EXPECT_TRUE(consistent());
}

TEST_F(Edits, SplitReduxDividesEveryEdge) {
    add_component({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, true, "tri");
    add_component(line(3, 3.0, 9.0), false, "rod");
    tag_bead_data();
    split_cylinders(SplitForm::redux, 3);
    // Each edge becomes three. The closed triangle has as many beads as edges, 3 x 3 = 9, while
    // the open rod has one more, 2 x 3 + 1 = 7.
    EXPECT_EQ(component_bead_count(0), 9);
    EXPECT_EQ(component_bead_count(1), 7);
    EXPECT_STREQ(model::component_table[0].name, "tri");
    EXPECT_STREQ(model::component_table[1].name, "rod");
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions(false));
    EXPECT_NEAR(model::bead_positions[1].x, 1.0, 1e-12);
}

}  // namespace
