// Mirroring the link by letters.
#include <gtest/gtest.h>

#include "construct/reflect.h"
#include "core/parameters.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// Mirrors a small two-component link with strings of letters and checks the coordinates left
// behind. SetUp gives a closed triangle (beads 0 to 2) and an open pair (beads 3 and 4); the calls
// within a test build on each other, so each expectation depends on the reflections before it.
struct Reflect : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        add_component({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, true);
        add_component({{-1, -2, -3}, {0, 0, 1}}, false);
    }
    void TearDown() override { fresh_store(); }
};

TEST_F(Reflect, LettersApplyInOrder) {
    reflect_link("z", 0, "", 1);
    EXPECT_EQ(model::bead_positions[0].z, -3);
    EXPECT_EQ(model::bead_positions[4].z, -1);
    // The letter z undoes the mirroring of the first call, and the two x cancel, so bead 0 is back
    // at x = 1, z = 3.
    reflect_link("zxx", 0, "", 1);
    EXPECT_EQ(model::bead_positions[0].x, 1);
    EXPECT_EQ(model::bead_positions[0].z, 3);
    // g, z, G mirror the chosen component in the plane through its box centre (z = 6.5)
    reflect_link("gzG", 0, "", 2);
    EXPECT_DOUBLE_EQ(model::bead_positions[0].z, 10);
    EXPECT_DOUBLE_EQ(model::bead_positions[2].z, 3);
    EXPECT_EQ(model::bead_positions[3].z, -3);  // the other component stays
    EXPECT_TRUE(consistent());
}

TEST_F(Reflect, UnknownLetterStopsTheLetters) {
    const std::string out = output_of([] { reflect_link("xqz", 0, "", 1); });
    EXPECT_EQ(out, " *** Unknown option, choose from: x y z r g G W\n");
    // The x before the bad q stays applied, and the z after it is not reached.
    EXPECT_EQ(model::bead_positions[0].x, -1);
    EXPECT_EQ(model::bead_positions[0].z, 3);
    EXPECT_EQ(output_of([] { reflect_link("z", 0, "", 0); }), " *** needs more arguments\n");
}

}  // namespace
