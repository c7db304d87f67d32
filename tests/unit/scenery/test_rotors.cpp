// Rotors: the point's path, what the step does to attached beads and components, and
// the `rotor` command's words, order of actions and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "model/store_test_support.h"
#include "physics/link_extent.h"
#include "printed_text.h"
#include "scenery/rotors.h"

namespace {

using store_test::add_component;
using store_test::circle;

// The rotor list, the on switch and the settings for new rotors are globals, so the fixture sets
// all three back before and after each test. Without this a period or phase set by one test would
// change the step size or start of the next.
class Rotors : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(400, 20);
        prm::verbose = 1;
        // The command goes first and the list, switch and settings are then set directly, so each
        // test starts from an empty list and default settings.
        execute_command_string("rotor init");
        scenery::rotor_list.clear();
        scenery::rotors_on = 0;
        scenery::rotor_settings = RotorSettings{};
    }
    void TearDown() override {
        scenery::rotor_list.clear();
        scenery::rotors_on = 0;
        scenery::rotor_settings = RotorSettings{};
    }
    // The collector has to exist before the command runs, because it gathers what the command
    // prints and that text is what the tests compare.
    static std::string run(const char* line) {
        PrintedText printed;
        execute_command_string(line);
        return printed.text();
    }
};

// Bead k lies at x = k * spacing. With the default spacing of 1 a rotor's x on this path is its
// bead number, and n beads give n - 1 edges.
std::vector<Point> open_line(int n, double spacing = 1.0) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) p.push_back(Point{k * spacing, 0, 0});
    return p;
}

double distance(const Point& a, const Point& b) { return point_distance(a, b); }

// A closed path of 100 beads with period 100 visits every bead in turn and comes back.
TEST_F(Rotors, AClosedRotorVisitsEveryBeadOncePerPeriod) {
    // The default period is 100, so a path of 100 beads makes one step of 1/100 in phase equal to
    // one bead.
    const std::vector<Point> path = circle(100, 5.0);
    add_component(path, true);
    run("rotor add r");
    ASSERT_EQ(scenery::rotor_list.size(), 1u);
    Rotor& r = scenery::rotor_list[0];
    // The open path in the next test gives 0xE, so the lowest bit is the one that marks a closed
    // path.
    EXPECT_EQ(r.flags, 0xF);
    for (int k = 0; k < 100; k++) {
        // The point is compared before the step, so k = 0 checks where `add` itself placed the
        // rotor.
        EXPECT_LT(distance(r.point, path[k]), 1e-9) << "step " << k;
        apply_rotors();
    }
    EXPECT_LT(distance(r.point, path[0]), 1e-9);
    // half way between two beads the point lies on the chord
    r.phase = 0.505;
    // Writing the phase does not move the point; it has to be computed again. Here 0.505 * 100 =
    // 50.5, the middle of the edge from bead 50 to bead 51.
    compute_rotor_point(r);
    Point mid;
    point_add(mid, path[50], path[51]);
    point_scale(mid, mid, 0.5);
    EXPECT_LT(distance(r.point, mid), 1e-9);
}

// An open path runs from the first bead towards the last and then starts again.
TEST_F(Rotors, AnOpenRotorReachesTheLastBeadAndWrapsToTheFirst) {
    add_component(open_line(9), false);
    // Nine beads in an open path have eight edges, so with period 8 one step covers one edge.
    run("rotor period 8 add r");  // steps of 1/8, exact in binary
    Rotor& r = scenery::rotor_list[0];
    EXPECT_EQ(r.flags, 0xE);
    for (int k = 0; k < 8; k++) {
        EXPECT_NEAR(r.point.x, k, 1e-12) << "step " << k;
        apply_rotors();
    }
    // The loop sees x = 0 to 7. The eighth step brings the phase from 7/8 to 1, which wraps to 0,
    // so the point jumps back without standing on bead 8. Exact comparison works because eighths
    // add up without rounding.
    EXPECT_EQ(r.phase, 0);
    EXPECT_EQ(r.point.x, 0);
    // The far end is approached just below phase 1: 0.9999 * 8 = 7.9992, which is within 0.001 of
    // the last bead.
    r.phase = 0.9999;
    compute_rotor_point(r);
    EXPECT_NEAR(r.point.x, 8, 1e-3);
}

TEST_F(Rotors, ReverseRunsBackwardsThroughZero) {
    add_component(open_line(11), false);
    // Eleven beads have ten edges, so a step is 0.1. Going backwards from 0 gives -0.1, which
    // wraps to 0.9, and 0.9 * 10 puts the point on bead 9.
    run("rotor period 10 add r reverse r");
    Rotor& r = scenery::rotor_list[0];
    apply_rotors();
    EXPECT_NEAR(r.phase, 0.9, 1e-12);
    EXPECT_NEAR(r.point.x, 9, 1e-9);
    run("rotor forward r");
    apply_rotors();
    // 0.9 + 0.1 wraps to 0 again; the tolerance is there because 0.1 has no exact binary form.
    EXPECT_NEAR(r.phase, 0.0, 1e-12);
}

TEST_F(Rotors, MovePinsTheBeadAndPullOnlyAddsAForce) {
    add_component(circle(20, 5.0), true);
    add_component(open_line(8), false);
    // With two components in the link `add r` makes one rotor for each and numbers the names, r0
    // and r1. The attachment goes to the rotor named after `let`.
    run("rotor add r move bead 23 let r0");
    ASSERT_EQ(scenery::rotor_list.size(), 2u);
    EXPECT_EQ(scenery::rotor_list[0].name, "r0");
    EXPECT_EQ(scenery::rotor_list[1].name, "r1");
    Rotor& r = scenery::rotor_list[0];
    for (int k = 0; k < 3; k++) {
        // The point is copied before the step because the bead is put where the rotor stood on
        // entry and the rotor then advances. Comparing with r.point after the step would be one
        // step off.
        const Point at = r.point;
        apply_rotors();
        EXPECT_LT(distance(model::bead_positions[23], at), 1e-12) << "step " << k;
    }
    EXPECT_EQ(r.attached_bead, 23);

    // `fbead 1` is the first bead of component 1, which is bead 20 because component 0 holds beads
    // 0 to 19. Choosing pull also clears the move flag, so the two are never set together here.
    run("rotor pull fbead 1 let r0");
    EXPECT_EQ(r.flags & (kRotorMove | kRotorPull), kRotorPull);
    const Point before = model::bead_positions[20];
    // Forces are added to what is already stored, so they are cleared to make sure the value read
    // for bead 20 comes from this one step.
    for (int b = 0; b < model::bead_count; b++) model::bead_forces[b] = Point{0, 0, 0};
    const Point target = r.point;
    apply_rotors();
    EXPECT_EQ(model::bead_positions[20].x, before.x);
    Point to_target;
    point_subtract(to_target, target, before);
    EXPECT_GT(point_dot(model::bead_forces[20], to_target), 0);  // towards the point
    EXPECT_EQ(r.attached_bead, 20);
}

TEST_F(Rotors, MovingAComponentCarriesItsCentreRigidly) {
    add_component(circle(12, 5.0), true);
    add_component(circle(6, 1.0, 0, 20.0), true);
    run("rotor add r");
    // `add r` also made a rotor from the ring that is to be carried. Deleting r1 leaves only the
    // one that runs on the large circle.
    run("rotor delete r1 move comp 1 let r0");
    ASSERT_EQ(scenery::rotor_list.size(), 1u);
    // The ring is beads 12 to 17, after the twelve of the first circle. This copy keeps its shape
    // from before it is moved.
    const std::vector<Point> ring(model::bead_positions + 12, model::bead_positions + 18);
    for (int k = 0; k < 4; k++) {
        const Point at = scenery::rotor_list[0].point;
        apply_rotors();
        Point centre;
        compute_component_centroid(centre, 1);
        EXPECT_LT(distance(centre, at), 1e-9) << "step " << k;
        // The distances from the ring's first bead to the other five must stay as they were, so
        // the step may shift the ring but not stretch it.
        for (int b = 1; b < 6; b++)
            EXPECT_NEAR(distance(model::bead_positions[12 + b], model::bead_positions[12]),
                        distance(ring[b], ring[0]), 1e-9);
    }
}

TEST_F(Rotors, OpenAttachesTheNearestComponentEnd) {
    add_component(open_line(5), false);  // ends at (0, 0, 0) and (4, 0, 0)
    std::vector<Point> up;
    for (int k = 0; k < 5; k++) up.push_back(Point{3, 0.5 + k, 0});
    add_component(up, false);  // ends at (3, 0.5, 0) and (3, 4.5, 0)
    // r0 stands at (3, 0, 0): the first bead of component 1 is nearest
    run("rotor phase 0.75 add r pull open 7 let r0");
    // Phase 0.75 on four edges is 3, so r0 stands at (3, 0, 0). Bead (3, 0.5, 0) is 0.5 away and
    // (4, 0, 0) is 1 away. The 7 given after `open` is replaced by the component that was found.
    EXPECT_EQ(scenery::rotor_list[0].attachment, kAttachFirstBead);
    EXPECT_EQ(scenery::rotor_list[0].index, 1);
    // moved away from it, the last bead of component 0 is nearest
    model::bead_positions[5].y = 5;
    // Bead 5 is the first bead of component 1 and is now 5 away, its last bead is 4.5 away, and
    // the end (4, 0, 0) wins with 1.
    run("rotor move open 0 let r0");
    EXPECT_EQ(scenery::rotor_list[0].attachment, kAttachLastBead);
    EXPECT_EQ(scenery::rotor_list[0].index, 0);
    EXPECT_EQ(scenery::rotor_list[0].flags & (kRotorMove | kRotorPull), kRotorMove);
}

TEST_F(Rotors, ChangeScalesAndShiftsTheSpeed) {
    add_component(circle(10), true);
    // The new speed is the old one times the first number plus the second: 0.01 * 2 + 0 = 0.02
    // here, then 0.02 * 0 + 0.01 = 0.01 below.
    run("rotor add r change r 2 0");
    EXPECT_NEAR(scenery::rotor_list[0].speed, 0.02, 1e-15);
    run("rotor change r 0 0.01");
    EXPECT_NEAR(scenery::rotor_list[0].speed, 0.01, 1e-15);
}

TEST_F(Rotors, SettingsForNewRotors) {
    add_component(circle(10), true);
    // The speed is one over the period, so zero cannot be used and the default of 100 is set
    // instead.
    EXPECT_EQ(run("rotor period 0"), " *** Can't have period of 0, setting period to default\n");
    EXPECT_EQ(scenery::rotor_settings.period, 100);
    run("rotor period 50 phase 0.25 group 3 colour rgb:1/0/0.5 add a");
    const Rotor& r = scenery::rotor_list[0];
    EXPECT_EQ(r.period, 50);
    EXPECT_NEAR(r.speed, 0.02, 1e-15);
    EXPECT_EQ(r.phase, 0.25);
    EXPECT_EQ(r.group, 3);
    // The third number is the speed, 1 / 50. No attachment is listed while neither move nor pull
    // is set.
    EXPECT_EQ(run("rotor list"),
              "a: period 50.00 phase 0.25 0.020000 colour 1.00 0.00 0.50 group 3 enabled on show \n");
    // Disabled, off and noshow are three separate states, each with its own word in the listing.
    run("rotor disable all noshow a off a move lbead 0 let a");
    EXPECT_EQ(run("rotor list"),
              "a: period 50.00 phase 0.25 0.020000 colour 1.00 0.00 0.50 group 3 disabled off noshow move "
              "lbead 0 \n");
    // a bad colour is reported by the colour reader and keeps the setting
    run("rotor colour nosuchcolour");
    // The third component still holds the 0.5 of `rgb:1/0/0.5`, so the settings also outlast the
    // `add` that used them.
    EXPECT_EQ(scenery::rotor_settings.colour.z, 0.5);
}

// Refusals: the message, and no action of the line runs.
TEST_F(Rotors, BadWordsAreRefusedAndNothingRuns) {
    add_component(circle(10), true);
    // The first three lines begin with a valid `add r` and fail later. The list staying empty
    // shows that the whole line is read before its first action is carried out.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"rotor add r nosuch", " *** Unknown option `nosuch'\n\n"},
        {"rotor add r change r 1", " *** Missing parameters\n"},
        {"rotor add r move bead", " *** Missing parameters\n"},
        {"rotor add", " *** Missing parameter\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), c.message) << c.line;
        EXPECT_TRUE(scenery::rotor_list.empty()) << c.line;
    }
    EXPECT_EQ(run("rotor on x"), " *** No rotor with name `x'\n");
    EXPECT_EQ(run("rotor move bead 1 let x"), " *** No rotor with name `x'\n");
    run("rotor add r");
    EXPECT_EQ(run("rotor move bead -1 let r"), " *** Index cannot be negative\n");
    EXPECT_EQ(run("rotor move wire 1 let r"), " *** Unknown attachment `wire'\n\n");
    EXPECT_EQ(scenery::rotor_list[0].attachment, kAttachNone);
    // Only the count is lowered, to make the lengths differ; the ten beads stay stored and the
    // count is put back afterwards.
    model::bead_count = 9;  // a path of ten points cannot take nine
    EXPECT_EQ(run("rotor replace r"),
              " *** rotor has 10 beads but replacement has 9 beads (must be the same)\n");
    model::bead_count = 10;
    store_test::fresh_store(400, 20);
    EXPECT_EQ(run("rotor add s"), " *** Nothing to use!\n");
}

TEST_F(Rotors, ReplaceTakesTheBeadsAsTheNewPath) {
    add_component(circle(10, 2.0), true);
    run("rotor add r");
    for (int b = 0; b < 10; b++) model::bead_positions[b].z += 1;
    run("rotor replace r");
    EXPECT_NEAR(scenery::rotor_list[0].path[3].z, 1, 1e-12);
    // No step is run after `replace`, so this shows that the command itself computes the point
    // again from the new path.
    EXPECT_NEAR(scenery::rotor_list[0].point.z, 1, 1e-12);
}

TEST_F(Rotors, ResetFreesTheRotorsAndTheSettingsOnceOneWasMade) {
    add_component(circle(10), true);
    run("rotor period 30");
    execute_command_string("reset");
    // The settings alone do not count as something to reset; the reset after `add` below also
    // clears this surviving period of 30.
    EXPECT_EQ(scenery::rotor_settings.period, 30);  // nothing was made: nothing to reset
    run("rotor add r scale 2");
    EXPECT_EQ(scenery::rotors_on, 1);
    execute_command_string("reset");
    EXPECT_TRUE(scenery::rotor_list.empty());
    EXPECT_EQ(scenery::rotors_on, 0);
    EXPECT_EQ(scenery::rotor_settings.period, 100);
    EXPECT_EQ(scenery::rotor_settings.size, 0.3);
}

}  // namespace
