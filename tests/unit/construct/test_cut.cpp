// Cutting edges and components and reaping: what goes, what the pieces keep, and that a
// refused or empty cut leaves the link exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "construct/cut.h"
#include "model/store_listeners.h"
#include "model/store_test_support.h"
#include "physics/crossing_list.h"
#include "physics/crossings.h"

using namespace store_test;

namespace {

struct Cut : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        add_component(circle(8, 3.0), true, "ring");
        add_component(line(6, 1.0, 10.0), false, "rod");
        add_component(circle(5, 1.0, 4.0), true, "hoop");
        model::component_table[1].cyl_rad = 0.25;
        model::component_table[2].flags = kComponentHidden;
        tag_bead_data();
    }
    void TearDown() override { fresh_store(); }
};

TEST_F(Cut, RefusalsAndCutsOfNothingChangeNothing) {
    const StoreState before = StoreState::take();
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"cut longer 100", ""},
        {"cut sphere", " *** incorrect use of command\n"},
        {"cut 3 sphere", " *** incorrect use of command\n"},
        {"cut 3 fish", " *** unknown option `fish'\n"},
        {"cut y", " *** expecting `y' to be followed by a number\n *** incorrect use of command\n"},
        {"cut 13", ""},  // the last bead of the open rod starts no edge
        {"cut pieces 0", " *** unreasonable value of 0 for number of pieces\n"},
        {"reap fish", " *** incorrect usage\n"},
        {"reap 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.message);
        EXPECT_TRUE(before.same_as_now());
    }
    for (auto call : {+[] { cut_component_at_bead(-1); }, +[] { cut_component_at_bead(19); },
                      +[] { cut_component_at_bead(13); }}) {
        output_of(call);
        EXPECT_TRUE(before.same_as_now());
    }
}

// A cut keeps every surviving bead's data, and the records stay with their components.
TEST_F(Cut, CutEdgesOpenAndSplitComponents) {
    prm::zvareset = 0;
    model::reset_bead_masses_flag = 0;  // the masses stay once, as after a file gave them
    std::vector<int> map;
    bead_renumber_listeners.enter("test", [&](const BeadRenumbering& m) { map = m; });
    run("cut 2 10");
    bead_renumber_listeners.remove("test");
    ASSERT_EQ(model::component_count, 4);
    EXPECT_EQ(component_bead_count(0), 8);
    EXPECT_FALSE(model::component_table[0].closed);
    EXPECT_EQ(model::component_table[1].cyl_rad, 0.25);
    EXPECT_EQ(model::component_table[2].cyl_rad, 0.25);
    EXPECT_EQ(component_bead_count(1) + component_bead_count(2), 6);
    EXPECT_EQ(model::component_table[3].flags, kComponentHidden);
    EXPECT_TRUE(bead_data_follows_positions());
    ASSERT_EQ(map.size(), 19u);
    EXPECT_EQ(map[3], 0);  // the ring opens after bead 2
    EXPECT_TRUE(consistent());
    run("reap open");
    EXPECT_EQ(model::component_count, 1);
    EXPECT_STREQ(model::component_table[0].name, "hoop");
}

TEST_F(Cut, RegionsAndModes) {
    run("cut mode");
    EXPECT_EQ(run("cut mode"), "current cut mode is `in | inside'\n");
    // spanning the plane y = 2: two edges of the ring
    run("cut span y 2");
    EXPECT_EQ(model::component_count, 4);
    EXPECT_EQ(component_bead_count(0) + component_bead_count(1), 8);
    // outside a sphere of radius 3.5: the rod (y = 10) and the hoop (z = 4) go whole
    run("cut out sphere 3.5");
    EXPECT_EQ(run("cut mode"), "current cut mode is `out | outside'\n");
    EXPECT_EQ(model::component_count, 2);
    EXPECT_STREQ(model::component_table[1].name, "ring");
    run("reset");
    EXPECT_EQ(run("cut mode"), "current cut mode is `in | inside'\n");
    run("reap small 4");
    EXPECT_EQ(model::component_count, 1);
    // the plane search of 2sap ends on a link too wide to step across
    add_component({Point{-1e30, 0, 0}, Point{1e30, 0, 0}}, false);
    EXPECT_FALSE(run("cut 2sap").empty());
    EXPECT_TRUE(consistent());
    run("reap all");
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(run("reap"), "nothing to reap\n");
}

// Cutting an open component at a bead inserts a record that takes the component's
// settings with an empty name; the records behind move up whole.
TEST_F(Cut, CuttingAComponentAtABead) {
    cut_component_at_bead(10);
    ASSERT_EQ(model::component_count, 4);
    EXPECT_STREQ(model::component_table[1].name, "rod");
    EXPECT_STREQ(model::component_table[2].name, "");
    EXPECT_EQ(model::component_table[2].cyl_rad, 0.25);
    EXPECT_EQ(component_bead_count(1), 3);
    EXPECT_EQ(component_bead_count(2), 3);
    EXPECT_STREQ(model::component_table[3].name, "hoop");
    EXPECT_EQ(model::component_table[3].flags, kComponentHidden);
    EXPECT_TRUE(consistent());
    // at the second-to-last bead the last one is left alone and reaped
    cut_component_at_bead(12);
    EXPECT_EQ(model::component_count, 4);
    EXPECT_EQ(component_bead_count(2), 2);
    // a closed component opens at the edge after the bead
    const Point after = model::bead_positions[4];
    cut_component_at_bead(3);
    EXPECT_FALSE(model::component_table[0].closed);
    EXPECT_EQ(model::bead_positions[0].x, after.x);
    EXPECT_EQ(model::bead_positions[0].y, after.y);
    EXPECT_TRUE(consistent());
}

}  // namespace

// `cut xings' cuts at the crossings of the z projection whatever the projection setting,
// which the crossing list leaves as it found it.
TEST(CutCrossings, AreThoseOfTheZProjection) {
    register_commands_once();
    auto cut_beads = [](int index) {
        fresh_store();
        run("torus 2 3");
        restore_crossing_projection(index, 1 << index);
        run("cut xings 2");
        const int beads = model::bead_count, components = model::component_count;
        EXPECT_EQ(physics::crossing_projection_index, index);
        restore_crossing_projection(2, 1 << 2);
        return std::pair{beads, components};
    };
    const auto along_z = cut_beads(2);
    EXPECT_EQ(along_z.second, 6);  // three crossings, each cutting both strands
    // the side view has other crossings, yet the cut is the same
    fresh_store();
    run("torus 2 3");
    restore_crossing_projection(0, 1);
    EXPECT_NE(count_current_crossings(), 3);
    restore_crossing_projection(2, 1 << 2);
    EXPECT_EQ(cut_beads(0), along_z);
    EXPECT_EQ(cut_beads(1), along_z);

    fresh_store();
    run("torus 2 3");
    std::vector<CrossingListNode> list;
    restore_crossing_projection(1, 1 << 1);
    ASSERT_TRUE(build_crossing_list(list));
    EXPECT_EQ(physics::crossing_projection_index, 1);
    restore_crossing_projection(2, 1 << 2);
    ASSERT_EQ(list.size(), 3u);
    for (const CrossingListNode& node : list) {
        EXPECT_EQ(node.point.z, 0);
        EXPECT_EQ(node.sign, -1);
        EXPECT_EQ(node.second, 0);
    }
    fresh_store();
    list.clear();
    EXPECT_EQ(output_of([&] { EXPECT_FALSE(build_crossing_list(list)); }), " *** nothing loaded\n");
    EXPECT_TRUE(list.empty());
}
