// Sketch mode's geometry through the placement routine, with the view matrices set by
// hand: the crossing lifts and the over/under flips, the step bead, shortening,
// completing and finishing components, and the growth of a full store.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "fake_windows.h"
#include "model/bead_store.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/edit_tools.h"
#include "ui/interaction_modes.h"
#include "ui/sketch.h"
#include "ui/sketch_mouse.h"

using fake_windows::FakeWindows;
using namespace ui;

namespace {

// Seen straight on, orthographic, rays running toward -z: model (X, Y) lies at window
// x = 400 + 100 X, and 300 + 100 Y pixels from the bottom of the 800 x 600 window.
constexpr double kOrtho[16] = {0.25, 0, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
constexpr int kViewport[4] = {0, 0, 800, 600};

int wx(double x) { return (int)std::lround(400 + 100 * x); }
int wy(double y) { return (int)std::lround(300 - 100 * y); }  // from the top

struct Sketch : FakeWindows {
    void SetUp() override {
        FakeWindows::SetUp();
        if (IsSkipped()) return;
        prm::close = 0.12;
        prm::alpha = 0.4;
        set_interaction_mode(0);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            store_test::output_of([] { finish_sketch(); });
            set_interaction_mode(0);
        }
        FakeWindows::TearDown();
    }
    static void matrices() {
        for (int k = 0; k < 16; k++)
            render::saved_modelview[k] = k % 5 == 0 ? 1 : 0, render::saved_projection[k] = kOrtho[k];
        for (int k = 0; k < 4; k++) render::saved_viewport[k] = kViewport[k];
        render::view_matrices_stale = 0;
    }
    void start() {
        store_test::output_of([] { start_sketching(); });
        ASSERT_EQ(interaction_mode, 2);
        ASSERT_TRUE(render::sketch_in_progress);
    }
    // One bead at model (x, y); the flag for the next bead.
    static int bead(int over, double x, double y) {
        matrices();
        int next = over;
        store_test::output_of([&] { next = add_sketch_bead(over, wx(x), wy(y)); });
        return next;
    }
    static double z(int b) { return model::bead_positions[b].z; }
};

TEST_F(Sketch, AFirstStrokeLiesOnItsPlaneAndNearbyClicksMakeOneBead) {
    start();
    EXPECT_EQ(bead(0, 0, 0), 0);
    EXPECT_EQ(bead(0, 0.05, 0), 0);  // 5 px from the last placement: nothing
    EXPECT_EQ(model::bead_count, 1);
    bead(0, 0.11, 0);  // 11 px: a second bead
    EXPECT_EQ(model::bead_count, 2);
    for (int b = 0; b < 2; b++) EXPECT_NEAR(z(b), -0.4, 1e-3) << b;
    complete_sketch_component(0);
    bead(1, 2, 2);
    EXPECT_EQ(model::component_count, 2);
    EXPECT_NEAR(z(2), 0.4, 1e-12);  // the first bead of a component is not jiggled
}

TEST_F(Sketch, AnUnderSegmentCrossingAStrandLiftsItsStartAndFlipsTheFlag) {
    store_test::add_component({{0, -1, -0.4}, {0, 0, -0.4}, {0, 1, -0.4}}, false);
    start();
    EXPECT_EQ(bead(0, -0.05, 0.5), 0);
    EXPECT_NEAR(z(3), -0.4, 1e-12);
    EXPECT_EQ(bead(0, 3, 0.5), 1);  // the crossing flips to over
    ASSERT_EQ(model::bead_count, 5);
    EXPECT_NEAR(z(3), -0.532, 0.001 * 0.12 + 1e-9);
    // the new bead passes below the strand too
    EXPECT_NEAR(z(4), -0.532, 0.001 * 0.12 + 1e-9);
}

TEST_F(Sketch, APlacementTooCloseToAStrandIsUndone) {
    store_test::add_component({{-2, 0, -0.4}, {0, 0, -0.4}, {2, 0, -0.4}}, false);
    start();
    bead(0, -1, 0.05);
    // alongside the strand, 0.05 away
    EXPECT_EQ(bead(0, 1, 0.05), 0);
    EXPECT_EQ(model::bead_count, 4);
    EXPECT_EQ(model::component_table[1].last_bead, 3);
}

TEST_F(Sketch, TwoCrossedSegmentsGetAStepBead) {
    store_test::add_component({{0, -3, -0.4}, {0, 3, -0.4}}, false);
    store_test::add_component({{1, -3, -0.4}, {1, 3, -0.4}}, false);
    start();
    bead(0, -0.05, 0);
    EXPECT_EQ(bead(0, 0.8, 0), 1);  // under the strand at x = 0
    EXPECT_EQ(bead(1, 3, 0), 0);    // over the strand at x = 1, through a step bead
    ASSERT_EQ(model::bead_count, 8);
    EXPECT_NEAR(model::bead_positions[6].x, model::bead_positions[5].x, 1e-3);
    EXPECT_NEAR(z(6), 0.4, 1e-3);
    EXPECT_NEAR(z(7), 0.4, 1e-3);
}

// With Shift held on a worm pivot a bead goes to z = 0 under the pointer, even across
// a strand, and the over/under flag stays.
TEST_F(Sketch, ShiftOnAWormPivotPutsTheBeadOnThePlane) {
    store_test::add_component({{0, -1, -0.4}, {0, 0, -0.4}, {0, 1, -0.4}}, false);
    start();
    bead(0, -0.5, 0.5);
    ui::worm_pivot_shift_held = 1;
    EXPECT_EQ(bead(0, 1.5, 0.5), 0);
    ui::worm_pivot_shift_held = 0;
    ASSERT_EQ(model::bead_count, 5);
    EXPECT_NEAR(model::bead_positions[4].x, 1.5, 1e-9);
    EXPECT_NEAR(model::bead_positions[4].y, 0.5, 1e-9);
    EXPECT_EQ(z(4), 0.0);
    EXPECT_NEAR(z(3), -0.4, 1e-3);  // the start is not lifted
}

TEST_F(Sketch, DeleteLastShortensAndRemoves) {
    start();
    bead(0, 0, 0);
    store_test::output_of([] { delete_last_sketch_bead(); });
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(model::bead_count, 0);
    const double corners[3][2] = {{1, 0}, {2, 0}, {1.5, 1}};
    for (const auto& c : corners) bead(0, c[0], c[1]);
    complete_sketch_component(1);
    EXPECT_EQ(model::component_table[0].closed, 1);
    const std::string out = store_test::output_of([] { delete_last_sketch_bead(); });
    EXPECT_EQ(out, "Bead number #2 deleted.\n");
    EXPECT_EQ(model::component_table[0].closed, 0);
    EXPECT_EQ(model::component_table[0].last_bead, 1);
    EXPECT_EQ(model::bead_next[1], 0);
    EXPECT_EQ(model::bead_prev[0], 1);
    // the shortened component is drawn on
    bead(0, 1.5, -1);
    EXPECT_EQ(model::component_table[0].last_bead, 2);
}

TEST_F(Sketch, FinishingDropsShortComponentsAndClosesLongerOnes) {
    for (int n : {3, 4}) {
        store_test::fresh_store();
        core::graphics_on = 1;
        prm::close = 0.12, prm::alpha = 0.4;
        start();
        const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < n; k++) bead(0, corners[k][0], corners[k][1]);
        prm::Debug = 1;
        const std::string out = store_test::output_of([] { finish_sketch(); });
        prm::Debug = 0;
        EXPECT_EQ(interaction_mode, 0);
        EXPECT_FALSE(render::sketch_in_progress);
        EXPECT_EQ(out.find("Failing"), std::string::npos) << out;
        EXPECT_NE(out.find("Sketching, checking stuff (End Game) ok."), std::string::npos) << out;
        if (n == 3) {
            EXPECT_EQ(model::component_count, 0);
            EXPECT_EQ(model::bead_count, 0);
        } else {
            ASSERT_EQ(model::component_count, 1);
            EXPECT_EQ(model::component_table[0].closed, 1);
        }
    }
}

TEST_F(Sketch, AFullStoreGrowsInsteadOfWritingTheDragSlot) {
    store_test::fresh_store(10, 5);
    core::graphics_on = 1;
    prm::close = 0.12, prm::alpha = 0.4;
    start();
    for (int k = 0; k < 10; k++) bead(0, -3 + 0.5 * k, 0);
    ASSERT_EQ(model::bead_count, 10);
    bead(0, 2.5, 0);
    EXPECT_EQ(model::bead_count, 11);
    EXPECT_GT(model::bead_capacity, 10);
    EXPECT_NEAR(model::bead_positions[10].x, 2.5, 1e-3);
}

TEST_F(Sketch, ArrowKeysStepFromTheOriginOnAnEmptyLink) {
    start();
    store_test::output_of([] { sketch_special_up(GLUT_KEY_RIGHT, 0, 0); });
    ASSERT_EQ(model::bead_count, 2);
    EXPECT_EQ(model::bead_positions[1].x, 1);
    store_test::output_of([] { sketch_keyboard_up('a', 0, 0); });
    EXPECT_EQ(model::bead_positions[2].z, 1);
}

// Closed alternating strokes: their Dowker codes go to the file named by
// PLEXORUM_SKETCH_DOWKER, where the oracle reads them with Regina.
TEST_F(Sketch, ClosedStrokesGiveAlternatingKnots) {
    struct Curve {
        const char* name;
        double start;  // away from the crossings, so the closing edge is clear
        Point (*at)(double t);
    } curves[] = {
        {"trefoil", 0,
         [](double t) {
             return Point{0.8 * (std::sin(t) + 2 * std::sin(2 * t)),
                          0.8 * (std::cos(t) - 2 * std::cos(2 * t)) + 0.4, 0};
         }},
        {"figure-eight", 0.8,
         [](double t) {
             const double r = 1.6 + 0.8 * std::cos(2 * t);
             return Point{r * std::cos(3 * t) * 0.9, r * std::sin(3 * t) * 1.1, 0};
         }},
    };
    std::string codes;
    for (const Curve& c : curves) {
        store_test::fresh_store();
        core::graphics_on = 1;
        prm::close = 0.12, prm::alpha = 0.4;
        start();
        // the pen drops a bead every 30 pixels, as the mouse does with its threshold
        int over = 0;
        constexpr int kSteps = 3000;
        Point last{1e9, 1e9, 0};
        for (int k = 0; k < kSteps; k++) {
            const Point p = c.at(2 * M_PI * (k + 0.3) / kSteps + c.start);
            if (std::hypot(p.x - last.x, p.y - last.y) < 0.3) continue;
            last = p;
            over = bead(over, p.x, p.y);
        }
        const std::string finish = store_test::output_of([] { finish_sketch(); });
        ASSERT_EQ(model::component_count, 1) << c.name;
        EXPECT_EQ(finish.find("unsafe"), std::string::npos) << finish;
        EXPECT_EQ(model::component_table[0].closed, 1) << c.name;
        const std::string out = store_test::run("dowker");
        codes += std::string(c.name) + " " + out;
        if (codes.back() != '\n') codes += '\n';
    }
    if (const char* file = std::getenv("PLEXORUM_SKETCH_DOWKER")) std::ofstream(file) << codes;
}

}  // namespace

namespace {

TEST(SketchSettings, ResetGivesTheThresholdAndAutoSplittingBack) {
    store_test::register_commands_once();
    store_test::fresh_store();
    ui::sketch_threshold = 10;
    ui::sketch_auto_split = 0;
    store_test::run("reset");
    EXPECT_EQ(ui::sketch_threshold, 42);
    EXPECT_EQ(ui::sketch_auto_split, 1);
}

}  // namespace
