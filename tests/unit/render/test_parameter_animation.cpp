// Key-frame flights of `animate': the frames a fixed time step draws, and the view each
// frame gets between two stored views.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "model/store_test_support.h"
#include "render/frame.h"
#include "render/parameter_animation.h"
#include "render/view.h"

namespace {

// Runs the `anim` commands through the interpreter and checks the views they draw. A frame-start
// listener copies the current view into `frames`, so a flight leaves one entry per drawn frame, in
// order. The tests first store two key frames, then set a fixed step, then fly between the two and
// index that record.
struct FrameView {
    Matrix4 rotation;
    double vscale, trx, cyl_rad;
};

struct KeyFrames : ::testing::Test {
    std::vector<FrameView> frames;
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        prm::verbose = 0;
        set_view_home();
        // The listener captures this fixture, so TearDown has to remove it under the same name;
        // otherwise later frames would write into a destroyed vector.
        frame_start_listeners().enter("test frame log", [this] {
            frames.push_back(FrameView{render::view_rotation_matrix, prm::vscale, prm::trx, prm::cyl_rad});
        });
    }
    void TearDown() override {
        frame_start_listeners().remove("test frame log");
        // The refusal test expects this flag to be true without setting it, so a test that sets a
        // step must not leave it changed.
        render::keyframe_real_time = true;
        render::anim_frame_command.reset();
        set_view_home();
        store_test::fresh_store();
    }
};

// The second view: turned 90 degrees about z, twice the scale, moved and fatter.
void store_two_key_frames() {
    store_test::run("anim keyframe 0");
    set_view_rotation_rows(Point{0, 1, 0}, Point{-1, 0, 0});
    prm::vscale = 0.7;
    prm::trx = 2;
    prm::cyl_rad = 1.9;
    store_test::run("anim keyframe 1");
    // Going back to the first view keeps the second one from lingering as the current view, and
    // gives the refusal test its known scale of 0.35.
    set_view_home();
    prm::vscale = 0.35;
    prm::trx = 0;
    prm::cyl_rad = 0.9;
}

TEST_F(KeyFrames, AFixedStepDrawsEveryFrameUpToTheEnd) {
    store_two_key_frames();
    store_test::run("anim tincr 1/25");
    store_test::run("anim tween 0 1 1");
    // t = 0, 0.04, ..., the last just below 1 (the step is formed in single precision)
    ASSERT_EQ(frames.size(), 26u);
    EXPECT_DOUBLE_EQ(frames[0].vscale, 0.35);
    EXPECT_NEAR(frames[1].vscale, 0.35 + 0.04 * 0.35, 1e-7);
    EXPECT_NEAR(frames.back().vscale, 0.7, 1e-6);
    EXPECT_LT(frames.back().vscale, 0.7);
}

TEST_F(KeyFrames, TheViewTurnsAboutTheRelativeAxisAndTheRestBlends) {
    store_two_key_frames();
    // 0.5 is exact in binary, so t takes the values 0, 0.5 and 1 and the last frame reaches the
    // end, unlike with 1/25.
    store_test::run("anim tincr 0.5");
    store_test::run("anim tween 0 1 1");
    ASSERT_EQ(frames.size(), 3u);
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    // halfway: screen right is model (c, s, 0), screen up (-s, c, 0)
    const Matrix4& half = frames[1].rotation;
    // The matrix is stored column by column: elements 0 and 4 are x and y of screen right, 1 and 5
    // those of screen up.
    EXPECT_NEAR(half[0], c, 1e-9);
    EXPECT_NEAR(half[4], s, 1e-9);
    EXPECT_NEAR(half[1], -s, 1e-9);
    EXPECT_NEAR(half[5], c, 1e-9);
    EXPECT_NEAR(half[10], 1, 1e-9);
    EXPECT_DOUBLE_EQ(frames[1].trx, 1);
    EXPECT_DOUBLE_EQ(frames[1].cyl_rad, 1.4);
    // the last frame is the second key frame
    EXPECT_NEAR(frames[2].rotation[4], 1, 1e-9);
    EXPECT_NEAR(frames[2].rotation[1], -1, 1e-9);
    EXPECT_DOUBLE_EQ(frames[2].vscale, 0.7);
}

TEST_F(KeyFrames, RefusalsChangeNothing) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"anim keyframe 108", " *** value outside permitted range\n"},
        {"anim keyframe -1", " *** value outside permitted range\n"},
        {"anim tween 0 108 1", " *** value outside permitted range\n"},
        {"anim tween 0 5 1", " *** key frame #5 not set\n"},
        {"anim tween 7 5 1", " *** key frame #7 not set\n"},
        {"anim tincr 0/3", " *** bad value for tincr\n"},
        {"anim tincr -1/2", " *** bad value for tincr\n"},
    };
    // Only slots 0 and 1 get filled, so 5 and 7 are in range but empty; with both unset, the
    // message names the first.
    store_two_key_frames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(store_test::run(c.line), c.message);
    }
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(render::keyframe_real_time);
    EXPECT_DOUBLE_EQ(prm::vscale, 0.35);
}

}  // namespace
