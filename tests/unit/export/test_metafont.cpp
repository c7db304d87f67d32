// METAFONT characters: the crossing test of two flattened edges, the stretch midpoints,
// and a character leaving the link's velocities and forces as they were.
#include <gtest/gtest.h>

#include <string>

#include "core/home.h"
#include "core/interpreter.h"
#include "export/metafont.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "temp_folder.h"

namespace {

struct CrossingCase {
    Point a0, a1, b0, b1;
    int type;
};

TEST(MetafontCrossing, OverUnderByHeightAndEndsBelongToTheNextEdge) {
    const CrossingCase cases[] = {
        {{-1, 0, 1}, {1, 0, 1}, {0, -1, 0}, {0, 1, 0}, 1},      // a above b
        {{-1, 0, -1}, {1, 0, -1}, {0, -1, 0}, {0, 1, 0}, 2},    // a below b
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 1},      // equal heights: the first is over
        {{-1, 0, 0}, {1, 0, 0}, {0, 0.0005, 5}, {0, 1, 5}, 2},  // within 0.001: a touch counts
        {{-1, 0, 0}, {1, 0, 0}, {0, 0.01, 5}, {0, 1, 5}, 0},    // apart
        {{-1, 0, 0}, {0, 0, 0}, {0, -1, 3}, {0, 1, 3}, 0},      // at a's end bead: the next edge's
        {{0, 0, 0}, {1, 0, 0}, {0, -1, 3}, {0, 1, 3}, 2},       // at a's start bead: a's
        {{-1, 0, 0}, {1, 0, 0}, {0, 1, 3}, {0, 0, 3}, 0},       // at b's end bead
        {{-1, -1, 0}, {1, 1, 2}, {-1, 1, 0}, {1, -1, 0}, 1},    // the height at the crossing: 1 against 0
    };
    for (const CrossingCase& c : cases)
        EXPECT_EQ(classify_knot_crossing(c.a0, c.a1, c.b0, c.b1), c.type)
            << c.a0.x << "," << c.a0.y << " - " << c.b0.x << "," << c.b0.y;
}

TEST(MetafontMidpoints, HalfTheStretchRoundedDown) {
    EXPECT_EQ(metafont_midpoint_steps(14), 7);
    EXPECT_EQ(metafont_midpoint_steps(13), 6);
    EXPECT_EQ(metafont_midpoint_steps(1), 0);
}

TEST(MetafontCharacter, LeavesVelocitiesAndForcesAlone) {
    store_test::register_commands_once();
    store_test::fresh_store(400, 4);
    TempFolder folder;
    const std::vector<std::string> saved_path = core::write_path;
    core::write_path = {"."};  // an absolute name is looked up along a path that is not empty
    execute_command_string("torus 2 3");
    ASSERT_GE(model::bead_count, 7);
    for (int i = 0; i < model::bead_count; i++) {
        model::bead_velocities[i] = Point{i * 1.0, 2.0, -3.0};
        model::bead_forces[i] = Point{-1.0, i * 0.5, 7.0};
    }
    const std::string line = "mf A " + folder.file("chars");
    const std::string out = store_test::output_of([&] { execute_command_string(line.c_str()); });
    EXPECT_NE(out.find("Found 3 crossings."), std::string::npos) << out;
    for (int i = 0; i < model::bead_count; i++) {
        EXPECT_EQ(model::bead_velocities[i].x, i * 1.0);
        EXPECT_EQ(model::bead_velocities[i].z, -3.0);
        EXPECT_EQ(model::bead_forces[i].y, i * 0.5);
    }
    core::write_path = saved_path;
}

}  // namespace
