// The copy of a traced design into the link: the bead layout, the lifted crossings, and
// the refusals that leave the link as it was.
#include <gtest/gtest.h>

#include <string>

#include "celtic/copy.h"
#include "celtic_support.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "printed_text.h"

using namespace store_test;

namespace {

struct CelticCopy : CelticFixture {
    void SetUp() override {
        register_commands_once();
        fresh_store(500, 40);
        CelticFixture::SetUp();
        celtic::celtic_copy_actions = 0;
    }
    void TearDown() override {
        CelticFixture::TearDown();
        celtic::celtic_copy_actions = 3;
        fresh_store();
    }
    static std::string copy() {
        PrintedText printed;
        prm::verbose = 1;
        copy_celtic_knot_to_Plexorum_arena();
        prm::verbose = 0;
        return printed.text();
    }
};

TEST_F(CelticCopy, TwoCellsGiveSixteenBeadsLiftedAtTheCrossing) {
    ASSERT_TRUE(grid(2, 1));
    const std::string printed = copy();
    EXPECT_NE(printed.find("Celtic knot copied to Plexorum arena, 16 beads, 1 component, 1 crossings.\n"),
              std::string::npos)
        << printed;
    ASSERT_EQ(model::bead_count, 16);
    ASSERT_EQ(model::component_count, 1);
    EXPECT_EQ(model::component_table[0].closed, 1);
    // even beads are the path's points in the plane, odd beads the midpoints after them
    const KnotPath& path = celtic::paths[0];
    int up = 0, down = 0;
    for (int k = 0; k < 8; k++) {
        const Point& p = model::bead_positions[2 * k];
        EXPECT_EQ(p.x, path.points[static_cast<size_t>(k)].position.x);
        EXPECT_EQ(p.z, 0);
        const Point& m = model::bead_positions[2 * k + 1];
        if (m.z != 0) {
            // both strands of the crossing pass the middle of the shared edge
            EXPECT_NEAR(m.x, 0, 1e-12);
            EXPECT_NEAR(m.y, 0, 1e-12);
        }
        up += m.z == 0.3;
        down += m.z == -0.3;
    }
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 1);
}

TEST_F(CelticCopy, TwoPathsMakeTwoComponents) {
    ASSERT_TRUE(grid(2, 2));
    EXPECT_NE(copy().find("32 beads, 2 components, 4 crossings.\n"), std::string::npos);
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(model::component_table[1].first_bead, 16);
    EXPECT_EQ(model::component_table[1].last_bead, 31);
}

// Each refusal leaves the link as it was.
TEST_F(CelticCopy, RefusalsKeepTheLink) {
    const struct {
        const char* what;
        int columns, rows;
        void (*set)();
        const char* message;
    } cases[] = {
        {"path shorter than smallest", 1, 1, [] { celtic::celtic_smallest = 5; }, ""},
        {"nugatory crossings refused", 2, 1, [] { celtic::no_nugatories = 1; }, ""},
        {"failed trace", 1, 1,
         [] {
             celtic::design.cells[0].secondary = {1, 1, 1, 1};
         },
         " *** Bad path found.\n"},
        // 2 x 1024 beads is more than twice the store's 500 slots
        {"no room", 16, 16, [] {}, " *** too many beads (2048) to make construction\n"},
    };
    for (const auto& c : cases) {
        reset_celtic_settings();
        fresh_store(500, 40);
        add_component(circle(7), true);
        const StoreState before = StoreState::take();
        ASSERT_TRUE(grid(c.columns, c.rows)) << c.what;
        c.set();
        const std::string printed = copy();
        EXPECT_TRUE(before.same_as_now()) << c.what;
        if (*c.message) EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << "\n" << printed;
    }
}

}  // namespace
