// Edits that meet links no loader would make: non-finite and huge coordinates and
// counts. Each is refused with a message and leaves the store as it was.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/store_test_support.h"

using namespace store_test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct EditRobustness : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

// One edge of undefined length (inf - inf) and some infinite ones; with four infinite
// edges and a short one the counts once summed to a few beads, and the infinite
// edges then took half a billion beads each.
TEST_F(EditRobustness, SplitByLengthRefusesNonFiniteEdges) {
    const std::vector<std::vector<Point>> links = {
        {{kInf, 0, 0}, {kInf, 0, 0}, {0, 0, kInf}},
        {{kInf, 0, 0}, {kInf, 0, 0}, {0, 0, kInf}, {0, kInf, 0}, {0, 0, 0}, {1, 0, 0}},
        {{1e150, 0, 0}, {-1e150, 0, 0}, {0, 1, 0}},
    };
    for (const auto& points : links) {
        SCOPED_TRACE(points.size());
        fresh_store();
        add_component(circle(5), true);
        add_component(points, true);
        const StoreState before = StoreState::take();
        const std::string out = run("split 0.1");
        EXPECT_NE(out.find(" *** "), std::string::npos) << out;
        EXPECT_TRUE(before.same_as_now());
        EXPECT_TRUE(consistent());
    }
}

// The clearance walk of a bead deletion steps towards the midpoint of the bead's
// neighbours; on a link a billion billion billion units wide it once stepped forever.
TEST_F(EditRobustness, DeletingABeadOfAFarOutLinkAnswersAtOnce) {
    run("torus 2 3");
    run("scale 1.0e30");
    ASSERT_GT(model::bead_count, 5);
    const int beads = model::bead_count;
    run("delete bead 5");
    EXPECT_LE(model::bead_count, beads);
    EXPECT_GE(model::bead_count, beads - 1);
    EXPECT_TRUE(consistent());
}

// Allocation counts near the top of the int range: refused with the store's message,
// the link kept.
TEST_F(EditRobustness, AllocatingBeyondTheLargestStoreIsRefused) {
    add_component(circle(6), true, "ring");
    const StoreState before = StoreState::take();
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"allocate components 2147483647", " *** can't get memory for 2147483647 components\n"},
        {"allocate components 2147483646", " *** can't get memory for 2147483646 components\n"},
        {"allocate beads 2147483647", " *** can't get memory for 2147483647 beads\n"},
        {"allocate 2147483647", " *** can't get memory for 2147483647 beads\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.message);
        EXPECT_TRUE(before.same_as_now());
        EXPECT_TRUE(consistent());
    }
}

}  // namespace
