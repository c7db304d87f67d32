// The bead and component store: growth, the neighbour invariant, the iterators,
// renumbering, the after-edit reset and the consistency checker.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/output.h"
#include "io/knot_file_state.h"
#include "model/store_test_support.h"
#include "physics/relaxation_state.h"
#include "ui/bead_drag.h"

using namespace store_test;

namespace {

// The store lives in globals, so it is emptied before each test and again afterwards; the second
// call keeps a test's link from reaching other suites.
struct Store : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

using Pair = std::tuple<int, int, int, int>;

// Pairs are recorded in visiting order, so comparing the vectors fixes the order of calls as well
// as the set of pairs.
std::vector<Pair> edge_pairs() {
    std::vector<Pair> v;
    for_each_edge_pair([&](int j, int c1, int k, int c2) { v.emplace_back(j, c1, k, c2); });
    return v;
}

std::vector<std::pair<int, int>> edges() {
    std::vector<std::pair<int, int>> v;
    for_each_edge([&](int j, int c) { v.emplace_back(j, c); });
    return v;
}

TEST_F(Store, ComponentDefaults) {
    const Component c = default_component();
    EXPECT_EQ(c.cyl_rad, 0.9);
    EXPECT_EQ(c.twist, 0.0);
    EXPECT_EQ(c.ncur, 3);
    EXPECT_EQ(c.nseg, 12);
    EXPECT_EQ(c.flags, 0);
    EXPECT_STREQ(c.name, "");
    EXPECT_STREQ(c.draw_modes, "");
    EXPECT_EQ(c.rgb[0] + c.rgb[1] + c.rgb[2], 0.0);
    // every record of a new table carries them
    EXPECT_EQ(model::component_table[model::component_capacity - 1].cyl_rad, 0.9);
    EXPECT_EQ(model::component_table[model::component_capacity - 1].nseg, 12);

    Component named = c;
    set_component_name(named, "a name much longer than twenty characters");
    // The name is cut after 20 characters, the last being the t of "than".
    EXPECT_STREQ(named.name, "a name much longer t");
}

// Growth keeps the link with every per-bead array and every record; the first
// growth of the run is quiet, later ones report.
TEST_F(Store, GrowthKeepsTheLinkAndEveryArray) {
    // Releasing first makes the next two allocations the initial ones, which must print nothing.
    release_store();
    EXPECT_EQ(output_of([] { allocate_beads(20); }), "");
    EXPECT_EQ(output_of([] { allocate_components(3); }), "");
    // The component table gets two records more than asked for: 3 gives 5 here, and 50 gives 52
    // below.
    EXPECT_EQ(model::component_capacity, 5);
    // The cluster array is allocated separately, so it has to exist before the growth to be among
    // the arrays carried over.
    allocate_cluster_array();
    add_component(circle(6), true, "ring");
    add_component(line(5), false, "rod");
    model::component_table[1].cyl_rad = 0.3;
    // Tagging derives each bead's data from its x: velocity x + 100, force x + 200, mass x + 1000.
    // Data that ends up on the wrong bead then shows.
    tag_bead_data();
    const StoreState before = StoreState::take();
    // Copied by value, because growth may replace the array that model::bead_flags points to.
    std::vector<int8_t> flags(model::bead_flags, model::bead_flags + model::bead_count);

    EXPECT_EQ(output_of([] { allocate_beads(1000); }),
              "freeing bead memory\n\ngot memory for 1000 beads: 112 kilobytes (112000 bytes)\n");
    EXPECT_EQ(model::bead_capacity, 1000);
    const std::string comps = output_of([] { allocate_components(50); });
    // Only the text before the size is compared, so a change in the size of Component does not
    // break the test.
    EXPECT_EQ(comps.rfind("got memory for 52 components: ", 0), 0u) << comps;
    EXPECT_EQ(model::component_capacity, 52);

    EXPECT_TRUE(before.same_as_now());
    EXPECT_EQ(std::vector<int8_t>(model::bead_flags, model::bead_flags + model::bead_count), flags);
    EXPECT_STREQ(model::component_table[1].name, "rod");
    EXPECT_EQ(model::component_table[1].cyl_rad, 0.3);
    EXPECT_EQ(model::component_table[51].cyl_rad, 0.9);  // new records have the defaults
    EXPECT_TRUE(consistent());
}

TEST_F(Store, GrowthThatCannotGetMemoryKeepsTheOldStore) {
    add_component(circle(8), true, "ring");
    tag_bead_data();
    const StoreState before = StoreState::take();
    // At the 112 bytes per bead of the growth message above, this request comes to 224 GB. The
    // result 0 signals failure, and the old arrays must still be in place, which requires getting
    // new memory before giving up the old.
    const std::string out = output_of([] { EXPECT_EQ(allocate_beads(2000000000), 0); });
    EXPECT_EQ(out, " *** can't get memory for 2000000000 beads\n");
    EXPECT_EQ(model::bead_capacity, 200);
    EXPECT_TRUE(before.same_as_now());
    // The message shows 1022 beads more than the argument, so the room asked for includes a
    // margin. The sum still fits in 32 bits.
    EXPECT_EQ(output_of([] { EXPECT_FALSE(ensure_store_room(2000000000, 1)); }),
              " *** can't get memory for 2000001022 beads\n");
    EXPECT_TRUE(before.same_as_now());
    EXPECT_TRUE(consistent());
}

TEST_F(Store, AllocateCommandMessages) {
    struct Case {
        const char* line;
        const char* output;
    } cases[] = {
        {"allocate beads", "current maximum number of beads is 200\n"},
        {"allocate", "current maximum number of beads is 200\n"},
        {"allocate comps", "Current maximum number of components is 20.\n"},
        {"alloc components", "Current maximum number of components is 20.\n"},
        {"allocate 100", ""},  // the store never shrinks
        {"allocate beads 150", ""},
        {"allocate comps 10", ""},
    };
    // The component query answers 20 although the table holds 22 records: the two extra ones are
    // left out of the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.output);
    }
    EXPECT_EQ(model::bead_capacity, 200);
    // Added before the growing commands, so that they have a link to carry across.
    add_component(circle(7), true, "kept");
    run("allocate beads 300");
    EXPECT_EQ(model::bead_capacity, 300);
    run("all 400");  // `all` is a synonym of allocate
    EXPECT_EQ(model::bead_capacity, 400);
    run("allocate comps 30");
    // 30 requested plus the two extra records.
    EXPECT_EQ(model::component_capacity, 32);
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 7);
    EXPECT_STREQ(model::component_table[0].name, "kept");
    EXPECT_TRUE(consistent());
}

TEST(MemorySize, Bands) {
    struct Case {
        long long bytes;
        const char* text;
    } cases[] = {
        {0, "0 kilobytes"},           {999999, "1000 kilobytes"},       {1000000, "1.00 megabytes"},
        {9999999, "10.00 megabytes"}, {10000000, "10.0 megabytes"},     {99999999, "100.0 megabytes"},
        {100000000, "100 megabytes"}, {2240000000LL, "2240 megabytes"},
    };
    // The band is picked from the byte count before rounding. That is why 999999 reads as 1000
    // kilobytes, and 9999999 as 10.00 megabytes while one byte more gives 10.0. Megabytes get two
    // decimals below 10 million bytes, one below 100 million and none from there on.
    for (const Case& c : cases) {
        char text[kMemorySizeTextSize];
        format_memory_size(text, c.bytes);
        EXPECT_STREQ(text, c.text) << c.bytes;
    }
}

TEST_F(Store, NeighboursWrapInsideEveryComponent) {
    add_component(circle(5), true);
    add_component(line(3), false);
    add_component(line(1), false);
    EXPECT_TRUE(consistent());
    // The ranges are 0 to 4, 5 to 7 and 8, so the first bead's prev is the last bead of its own
    // range, never a bead of the component before.
    EXPECT_EQ(model::bead_prev[0], 4);
    EXPECT_EQ(model::bead_next[4], 0);
    EXPECT_EQ(model::bead_prev[5], 7);  // open components wrap too
    EXPECT_EQ(model::bead_next[7], 5);
    EXPECT_EQ(model::bead_prev[8], 8);  // a one-bead component is its own neighbour
    EXPECT_EQ(model::bead_next[8], 8);
    // The parameter copies of the counts must follow the model's own.
    EXPECT_EQ(prm::nbeads, 9);
    EXPECT_EQ(prm::ncomps, 3);
}

TEST_F(Store, EmptyStoreIteratorsCallNothing) {
    int calls = 0;
    for_each_edge([&](int, int) { calls++; });
    for_each_edge_pair([&](int, int, int, int) { calls++; });
    for_each_edge_pair_with_last([&](int, int, int, int) { calls++; });
    for_each_edge_pair_near_components([&](int, int, int, int) { calls++; });
    EXPECT_EQ(calls, 0);
    // -1 stands for no edge, since 0 is a valid edge index.
    EXPECT_EQ(longest_edge(), -1);
    // True for want of any open component, so callers cannot read it as proof that a closed one
    // exists.
    EXPECT_TRUE(all_components_closed());
}

TEST_F(Store, EdgesOfSmallComponents) {
    struct Case {
        const char* name;
        int beads;
        bool closed;
        std::vector<std::pair<int, int>> edges;
    } cases[] = {
        {"open 1", 1, false, {}},
        {"closed 1", 1, true, {{0, 0}}},
        {"open 2", 2, false, {{0, 0}}},
        {"closed 2", 2, true, {{0, 0}, {1, 0}}},
        {"open 4", 4, false, {{0, 0}, {1, 0}, {2, 0}}},
    };
    // An edge is named by its first bead. An open component of n beads has n - 1 edges and a
    // closed one has n, so a single closed bead has an edge to itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per row, so each row has to clear the previous component
        // itself.
        fresh_store();
        add_component(line(c.beads), c.closed);
        EXPECT_EQ(edges(), c.edges);
    }
    // a closed two-bead component has both directions between the same beads
    fresh_store();
    add_component(line(2), true);
    EXPECT_EQ(model::bead_next[0], 1);
    EXPECT_EQ(model::bead_next[1], 0);
    // The start value 0.5 is carried through: edge 0 to 1 adds 0 * 10 + 1 and edge 1 to 0 adds 1 *
    // 10 + 0, making 11.5.
    const double sum =
        sum_over_edges([](int j, int, int k, int, double acc) { return acc + j * 10 + k; }, 0.5);
    EXPECT_EQ(sum, 0.5 + 1 + 10);
}

TEST_F(Store, EdgePairsSkipNeighbours) {
    struct Case {
        const char* name;
        int beads;
        bool closed;
        std::vector<Pair> pairs;
    } cases[] = {
        {"open 3", 3, false, {}},
        {"closed 3", 3, true, {}},
        {"open 4", 4, false, {{0, 0, 2, 0}}},
        {"closed 4", 4, true, {{0, 0, 2, 0}, {1, 0, 3, 0}}},
        {"closed 5", 5, true, {{0, 0, 2, 0}, {0, 0, 3, 0}, {1, 0, 3, 0}, {1, 0, 4, 0}, {2, 0, 4, 0}}},
    };
    // Edges that share a bead are left out. In the closed ring of 5, edge 0 skips 1 and also 4,
    // which ends at bead 0, so 5 pairs remain out of 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_store();
        add_component(circle(c.beads), c.closed);
        EXPECT_EQ(edge_pairs(), c.pairs);
    }
    // between components every edge meets every edge, the lower component first
    fresh_store();
    add_component(line(2), false);
    add_component(line(3, 1.0, 5.0), false);
    EXPECT_EQ(edge_pairs(), (std::vector<Pair>{{0, 0, 2, 1}, {0, 0, 3, 1}}));
    std::vector<Pair> with_last;
    for_each_edge_pair_with_last([&](int j, int c1, int k, int c2) { with_last.emplace_back(j, c1, k, c2); });
    // Same two pairs, but now the edge of the later component comes first. Code that switches
    // between the iterators must swap the roles of j and k.
    EXPECT_EQ(with_last, (std::vector<Pair>{{2, 1, 0, 0}, {3, 1, 0, 0}}));
    double a = 0, b = 0;
    // x and y are passed by reference and build up over the calls: two pairs are counted, and the
    // bead indices add up to (0 + 2) + (0 + 3) = 5.
    sum_over_edge_pairs_between_components(
        [](int j, int, int k, int, double& x, double& y) {
            x += 1;
            y += j + k;
        },
        a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
}

TEST_F(Store, NearComponentsPrunesByBoundingBox) {
    add_component(circle(4, 1.0, 0.0, 0.0), true);
    add_component(circle(4, 1.0, 0.0, 1.5), true);   // overlaps the first
    add_component(circle(4, 1.0, 0.0, 10.0), true);  // far from both
    std::set<std::pair<int, int>> met;
    int calls = 0;
    for_each_edge_pair_near_components([&](int, int c1, int, int c2) {
        met.insert({c1, c2});
        calls++;
    });
    EXPECT_EQ(met, (std::set<std::pair<int, int>>{{0, 1}}));
    // 4 edges times 4 edges of the one overlapping pair. Pairs within a ring do not appear either:
    // a closed ring of 4 has two of them, yet no {0, 0} was met.
    EXPECT_EQ(calls, 16);
}

TEST_F(Store, LongestEdgeAndQueries) {
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {0, 3, 0}}, false);
    add_component({{5, 0, 0}, {5, 3, 0}, {8, 0, 0}}, true);
    // The 5 is the edge's first bead, not a length. Edge 5 runs from (5, 3, 0) to (8, 0, 0) and
    // measures sqrt(18), about 4.24, against 3 for the next longest.
    EXPECT_EQ(longest_edge(), 5);  // the closing edge of an open component does not count
    EXPECT_FALSE(all_components_closed());
    EXPECT_TRUE(bead_is_open_end(0));
    EXPECT_TRUE(bead_is_open_end(3));
    EXPECT_FALSE(bead_is_open_end(1));
    EXPECT_FALSE(bead_is_open_end(4));  // closed components have no ends
    // An index beyond the 7 beads is answered with false.
    EXPECT_FALSE(bead_is_open_end(99));
}

TEST_F(Store, ComponentIndexFromWord) {
    for (int k = 0; k < 5; k++) add_component(line(2, 1.0, k), false);
    struct Case {
        const char* word;
        int value, index;
    } cases[] = {{"last", 7, 4},   {"l", 7, 4}, {"ntl", 7, 3}, {"ntlast", 0, 3},
                 {"lastly", 7, 7}, {"2", 2, 2}, {"", 7, 7}};
    // With five components the last is 4 and the next to last 3. Other words return the value as
    // given, even 7, which is out of range, so the caller has to check it. "lastly" shows that the
    // word must match as a whole.
    for (const Case& c : cases) EXPECT_EQ(component_index_from_word(c.word, c.value), c.index) << c.word;
}

// montonize follows each component's chain; every per-bead array and the held
// bead go with their beads.
TEST_F(Store, MontonizeRenumbersAlongTheChains) {
    allocate_cluster_array();
    add_component(line(4), true);
    add_component(line(3, 1.0, 5.0), false);
    tag_bead_data();
    // component 0 runs 0 -> 2 -> 1 -> 3 -> 0
    model::bead_next[0] = 2, model::bead_next[2] = 1, model::bead_next[1] = 3, model::bead_next[3] = 0;
    physics::grabbed_bead = 1;
    model::bead_flags[1] = 7;
    // Copied now, since renumbering overwrites slot 2. The new order is 0, 2, 1, 3: old bead 2
    // becomes 1 and old bead 1 becomes 2.
    const Point p2 = model::bead_positions[2];
    montonize();
    EXPECT_TRUE(consistent());
    EXPECT_EQ(model::bead_positions[1].x, p2.x);
    EXPECT_EQ(physics::grabbed_bead, 2);
    EXPECT_EQ(model::bead_flags[2], 7);
    EXPECT_TRUE(bead_data_follows_positions());
    EXPECT_EQ(model::bead_positions[4].y, 5.0);  // the second component keeps its place
    // The held bead is a global that outlives this test, so it is put back by hand.
    physics::grabbed_bead = -1;
}

TEST_F(Store, MontonizeOfBrokenChainsDeletesEverything) {
    add_component(line(4), true);
    add_component(line(3, 1.0, 5.0), false);
    // Following next from bead 0 now gives 0, 1 and back to 0. These 2 beads and the 3 of the
    // second component make the 5 in the message.
    model::bead_next[1] = 0;  // the chain of component 0 misses beads 2 and 3
    const std::string out = output_of([] { montonize(); });
    EXPECT_EQ(out, "montonize(): index (5) != number_of_beads (7)\n");
    EXPECT_EQ(model::bead_count, 0);
    EXPECT_EQ(model::component_count, 0);
}

// The after-edit reset: zvareset decides about velocities, masses always go back to
// 1.0 unless a file supplied them, and an empty link gets no report.
TEST_F(Store, ResetAfterEdit) {
    add_component(circle(6), true);
    tag_bead_data();
    prm::zvareset = 0;
    // Cleared first, so that finding them at 1 below proves the reset set them.
    prm::dirty = prm::locdirty = 0;
    physics::anchors_captured = 1;
    physics::rejected_move_count = 3;
    io::loaded_iteration_count = 77;
    reset_after_edit();
    EXPECT_EQ(model::bead_velocities[2].x, model::bead_positions[2].x + 100);
    EXPECT_EQ(model::bead_forces[2].x, model::bead_positions[2].x + 200);
    EXPECT_EQ(model::bead_rmass[2], 1.0);
    EXPECT_EQ(prm::dirty, 1);
    EXPECT_EQ(prm::locdirty, 1);
    EXPECT_EQ(physics::anchors_captured, 0);
    EXPECT_EQ(physics::rejected_move_count, 0);
    // The loaded count is handed over once: it becomes the iteration number and is then zeroed, so
    // a later edit does not bring it back.
    EXPECT_EQ(prm::iteration, 77);
    EXPECT_EQ(io::loaded_iteration_count, 0);

    // masses loaded from a file survive exactly one reset
    model::bead_rmass[2] = 4.0;
    // 0 makes the next reset skip the masses. That reset also re-arms the flag, which is why the
    // second one returns the mass to 1.0.
    model::reset_bead_masses_flag = 0;
    reset_after_edit();
    EXPECT_EQ(model::bead_rmass[2], 4.0);
    reset_after_edit();
    EXPECT_EQ(model::bead_rmass[2], 1.0);

    prm::zvareset = 1;
    reset_after_edit();
    EXPECT_EQ(model::bead_velocities[2].x, 0.0);
    EXPECT_EQ(model::bead_forces[2].x, 0.0);

    fresh_store();
    // The counter is compared as well as the output, to catch a complaint that never reaches the
    // captured text.
    const int complaints = core::complaint_count;
    const std::string out = output_of([] { reset_after_edit(); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(core::complaint_count, complaints);
}

TEST_F(Store, RemovingBeadSlotsMovesEveryArray) {
    allocate_cluster_array();
    add_component(line(6), false, "a");
    add_component(line(2, 1.0, 3.0), false, "b");
    add_component(line(5, 1.0, 6.0), true, "c");
    tag_bead_data();
    const int8_t flag_of_10 = model::bead_flags[10];
    // The ranges were a 0 to 5, b 6 to 7 and c 8 to 12. Taking out bead 2 shifts everything above
    // it down by one, so old bead 10 is now 9 and b sits at 5 and 6.
    remove_bead_slot(2);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());
    EXPECT_EQ(model::bead_flags[9], flag_of_10);
    EXPECT_EQ(component_bead_count(0), 5);
    // the last bead of b goes, then the one left: b disappears, c keeps its record
    remove_bead_slot(6);
    // b's other bead went first, so b still starts at 5. Removing the two in the opposite order
    // would need index 5 twice.
    remove_bead_slot(5);
    EXPECT_EQ(model::component_count, 2);
    EXPECT_STREQ(model::component_table[1].name, "c");
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());

    // One entry per bead, non-zero meaning removal. Ten beads are left, a at 0 to 4 and c at 5 to
    // 9, so marking 0, 3 and 6 takes two from a and one from c.
    std::vector<int32_t> remove(model::bead_count, 0);
    remove[0] = remove[3] = remove[6] = 1;
    compact_beads(remove.data());
    EXPECT_EQ(model::bead_count, 7);
    EXPECT_EQ(component_bead_count(0), 3);
    EXPECT_EQ(component_bead_count(1), 4);
    EXPECT_TRUE(consistent());
    EXPECT_TRUE(bead_data_follows_positions());
}

TEST_F(Store, CarryBeadDataBlendsAndDefaults) {
    add_component(line(3), false);
    tag_bead_data();
    // Each entry gives two source beads and the weight of the second, with -1 for no source.
    // Sources must be read as they were before the call: entry 0 overwrites bead 0, yet entry 1
    // still blends the old 100 with 101 into 100.25.
    carry_bead_data({{2, -1, 0.0}, {0, 1, 0.25}, {-1, -1, 0.0}});
    EXPECT_EQ(model::bead_velocities[0].x, 102);
    EXPECT_EQ(model::bead_forces[0].x, 202);
    EXPECT_DOUBLE_EQ(model::bead_velocities[1].x, 100.25);
    // Forces are copied from a single source but not blended; a bead between two others starts
    // with zero force.
    EXPECT_EQ(model::bead_forces[1].x, 0.0);
    EXPECT_DOUBLE_EQ(model::bead_rmass[1], 1000.25);
    EXPECT_EQ(model::bead_velocities[2].x, 0.0);
    EXPECT_EQ(model::bead_rmass[2], 1.0);
}

TEST_F(Store, ConsistencyCheckerNamesTheFault) {
    add_component(circle(5), true);
    add_component(line(3, 1.0, 4.0), false);
    // Stops here if the untouched link already fails, since the messages below would then prove
    // nothing.
    ASSERT_TRUE(consistent());
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers; they reach the
        // store through its globals.
        void (*breakit)();
        const char* expected;
    } cases[] = {
        {"gap between ranges", [] { model::component_table[1].first_bead = 6; },
         "component 1 starts at 6, not 5"},
        {"prev not wrapped", [] { model::bead_prev[0] = 1; },
         "bead 0 of component 0 has prev 1 next 1, wanted 4 1"},
        {"count disagrees", [] { model::bead_count = 9; }, "components end at 8, bead count is 9"},
        {"closed flag", [] { model::component_table[0].closed = 2; }, "component 0 has closed flag 2"},
        {"too many components", [] { model::component_count = 99; }, "component count 99 outside 0..22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding starts from a store the previous row has damaged, so fresh_store() must not
        // depend on valid counts or links. TearDown needs the same after the last row.
        fresh_store();
        add_component(circle(5), true);
        add_component(line(3, 1.0, 4.0), false);
        c.breakit();
        std::string problem;
        EXPECT_FALSE(store_is_consistent(&problem));
        // The link has beads 0 to 4 and 5 to 7, which gives the wanted start 5 and end 8 in the
        // messages. The upper limit 22 is the table's capacity with its two extra records.
        EXPECT_EQ(problem, c.expected);
    }
}

}  // namespace
