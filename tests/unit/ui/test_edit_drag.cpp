// The drag of a bead or cylinder with its region of influence, the movement
// constraints, and the edit and mouse commands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "ui/edit_drag.h"
#include "ui/select.h"

using namespace ui;

namespace {

// Starts a drag by filling the drag record directly, moves the grabbed point to a target and reads
// the bead positions back from the store. Move mode, region size and decay decide how much of the
// movement each other bead takes, and the constraint bits remove directions from it. All of these
// are globals, so the edit settings and the store are reset before and after each test. The last
// tests compare the printed constraint report and the parsing of the edit options.
std::string printed(const char* line) {
    PrintedText t;
    execute_command_string(line);
    return t.text();
}
std::string printed_constraints() {
    PrintedText t;
    print_movement_constraints();
    return t.text();
}

struct EditDrag : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        reset_edit_settings();
    }
    void TearDown() override {
        reset_edit_settings();
        store_test::fresh_store();
    }
    // n beads along x at unit spacing
    static std::vector<Point> row(int n) {
        std::vector<Point> p;
        for (int k = 0; k < n; k++) p.push_back(Point{(double)k, 0, 0});
        return p;
    }
    static void grab(int kind, int bead) {
        // A fresh record clears whatever an earlier drag left. The component is 0 because each
        // test that grabs has a single component in the store.
        point_drag = PointDrag{};
        point_drag.active = true;
        point_drag.kind = kind;
        point_drag.bead = bead;
        point_drag.component = 0;
    }
    // how far each bead moved up (y)
    static std::vector<double> lifts() {
        std::vector<double> y;
        // The rows start at y 0, so the height of a bead is also the distance it moved.
        for (int b = 0; b < model::bead_count; b++) y.push_back(model::bead_positions[b].y);
        return y;
    }
};

TEST_F(EditDrag, RegionOfInfluence) {
    struct Case {
        bool closed;
        int kind, bead, roisize, mode;
        std::vector<double> expected;
    } cases[] = {
        // roisize 0: only the bead, or the cylinder's two beads
        {false, kPickBead, 2, 0, 2, {0, 0, 1, 0, 0, 0}},
        {false, kPickCylinder, 2, 0, 2, {0, 0, 1, 1, 0, 0}},
        // two beads on each side, decaying by 0.5
        {false, kPickBead, 2, 2, 2, {0.25, 0.5, 1, 0.5, 0.25, 0}},
        // the open end stops the walk
        {false, kPickBead, 0, 3, 2, {1, 0.5, 0.25, 0.125, 0, 0}},
        // a closed component wraps, and no bead moves twice
        {true, kPickBead, 0, 15, 2, {1, 0.5, 0.25, 0.125, 0.25, 0.5}},
        // move components: rigid
        {true, kPickBead, 4, 0, 1, {1, 1, 1, 1, 1, 1}},
        {false, kPickCylinder, 0, 0, 1, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The previous case moved the beads, so each case needs a new store to start from y 0.
        store_test::fresh_store();
        store_test::add_component(row(6), c.closed);
        prm::roisize = c.roisize;
        prm::roidecay = 0.5;
        edit_move_mode = c.mode;
        grab(c.kind, c.bead);
        // A cylinder is dragged by its midpoint, halfway between its bead and the next: cylinder 2
        // starts at x 2.5. Raising the target by exactly 1 makes each bead's lift equal to its
        // weight, such as 0.25 for a bead two steps away at decay 0.5.
        Point target = c.kind == kPickBead ? model::bead_positions[c.bead] : Point{c.bead + 0.5, 0, 0};
        target.y += 1;
        drag_point_to(target);
        const std::vector<double> got = lifts();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t k = 0; k < got.size(); k++)
            EXPECT_NEAR(got[k], c.expected[k], 1e-12)
                << "bead " << k << " closed " << c.closed << " bead " << c.bead << " roisize " << c.roisize
                << " mode " << c.mode;
    }
}

TEST_F(EditDrag, ConstraintsZAndRadius) {
    store_test::add_component({{3, 0, 1}, {0, 3, 0}, {-3, 0, 0}}, true);
    // A set bit forbids movement in its direction. The target asks for z 5, but z stays 1 while x
    // follows to 4.
    movement_constraint = 8;  // z
    grab(kPickBead, 0);
    drag_point_to(Point{4, 1, 5});
    EXPECT_DOUBLE_EQ(model::bead_positions[0].z, 1);
    EXPECT_DOUBLE_EQ(model::bead_positions[0].x, 4);
    movement_constraint = 16;  // radius
    const double r = point_length(model::bead_positions[0]);
    // The drag begun above is still active. This target lies about 6.4 from the origin, so the
    // bead has to be brought back to its old distance r.
    drag_point_to(Point{6, 2, 1});
    EXPECT_NEAR(point_length(model::bead_positions[0]), r, 1e-12);
    movement_constraint = 0x20;  // xy
    Point v{1, 2, 3};
    // Works on the displacement in place: 0x20 clears x and y together and lets z through.
    constrain_displacement(v);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 3);
}

TEST_F(EditDrag, ConstraintReport) {
    print_movement_constraints();  // the page's construction: nothing
    movement_constraint = 0x10 | 0x8;
    EXPECT_EQ(printed_constraints(),
              "\nmovement constraints on, no movement in: z direction  r direction (radius)  \n");
    // The value 1 stands for no constraint, so the report says off and lists no direction.
    movement_constraint = 1;
    EXPECT_EQ(printed_constraints(), "\nmovement constraints off\n");
}

TEST_F(EditDrag, EditAndMouseCommands) {
    // Option names may be shortened and written in either case: PRO sets prohibit and j sets join.
    execute_command_string("edit PRO 0 j 0");
    EXPECT_EQ(prohibit_unsafeness, 0);
    EXPECT_EQ(join_open_ends, 0);
    // Options take effect one by one from the left. The unknown word ends the line, so join is
    // already 1 and the prohibit after it is not reached.
    EXPECT_EQ(printed("edit join 1 nonsense 1 prohibit 1"), " *** unknown option `nonsense'\n");
    EXPECT_EQ(join_open_ends, 1);
    EXPECT_EQ(prohibit_unsafeness, 0);
    EXPECT_EQ(printed("mouse bead"), "-1\n");
    EXPECT_EQ(printed("mouse other"), "");
}

}  // namespace
