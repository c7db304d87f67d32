// The stereo eye model without a display: the 920 x 736 window's geometry and the left
// and right eyes' off-axis frusta, the halved width of side-by-side stereo, and the eye
// frame of `aa`. The anaglyph options that print are covered by the stereo script.
#include <gtest/gtest.h>

#include "core/runtime.h"
#include "model/store_test_support.h"
#include "render/stereo.h"

namespace {

struct EyeGeometry : ::testing::Test {
    void SetUp() override {
        core::graphics_on = 0;
        core::split_stereo_on = 0;
        render::stereo_eye_separation = 3.0;
    }
    void TearDown() override {
        core::split_stereo_on = 0;
        set_stereo_eye_geometry(0, 0);
    }
};

TEST_F(EyeGeometry, WindowOf920By736) {
    set_stereo_eye_geometry(920, 736);
    EXPECT_NEAR(render::stereo_screen_high.x, 5.15736, 1e-5);
    EXPECT_NEAR(render::stereo_screen_high.y, 4.12589, 1e-5);
    EXPECT_NEAR(render::stereo_screen_low.x, -5.15736, 1e-5);
    EXPECT_NEAR(render::stereo_screen_low.z, -27.6142, 1e-4);
    EXPECT_NEAR(render::stereo_eye.z, 27.6142, 1e-4);
    EXPECT_EQ(render::stereo_eye.x, 0);
    EXPECT_NEAR(render::stereo_near, 5.52284, 1e-5);
    EXPECT_EQ(render::stereo_far, 1022);
    EXPECT_NEAR(render::stereo_eye_offset.x, 0.609137, 1e-6);
    EXPECT_FALSE(render::stereo_matrices_saved);

    const EyeFrustum left = eye_frustum(0);
    EXPECT_NEAR(left.left, -0.90964, 1e-5);
    EXPECT_NEAR(left.right, 1.15330, 1e-5);
    EXPECT_NEAR(left.bottom, -0.82518, 1e-5);
    EXPECT_NEAR(left.top, 0.82518, 1e-5);
    EXPECT_NEAR(left.near, 5.52284, 1e-5);
    EXPECT_EQ(left.far, 1022);
    EXPECT_NEAR(left.position.x, -0.609137, 1e-6);
    EXPECT_EQ(left.position.y, 0);
    EXPECT_NEAR(left.position.z, 27.6142, 1e-4);

    // the right eye mirrors the left one
    const EyeFrustum right = eye_frustum(1);
    EXPECT_NEAR(right.left, -1.15330, 1e-5);
    EXPECT_NEAR(right.right, 0.90964, 1e-5);
    EXPECT_NEAR(right.top, 0.82518, 1e-5);
    EXPECT_NEAR(right.position.x, 0.609137, 1e-6);
}

TEST_F(EyeGeometry, SideBySideUsesHalfTheWidth) {
    set_stereo_eye_geometry(460, 736);
    const Point half_window = render::stereo_screen_high;
    core::split_stereo_on = 1;
    set_stereo_eye_geometry(920, 736);
    EXPECT_NEAR(render::stereo_screen_high.x, half_window.x, 1e-12);
    EXPECT_NEAR(render::stereo_screen_high.y, 4.12589, 1e-5);
    // an odd width loses its last pixel, as the viewports do
    set_stereo_eye_geometry(921, 736);
    EXPECT_NEAR(render::stereo_screen_high.x, half_window.x, 1e-12);
}

TEST_F(EyeGeometry, ApplyingAnEyeRecordsItsFrustum) {
    set_stereo_eye_geometry(920, 736);
    apply_eye_projection(0);
    EXPECT_NEAR(render::frustum_left, -0.90964, 1e-5);
    EXPECT_NEAR(render::frustum_top, 0.82518, 1e-5);
    EXPECT_NEAR(render::frustum_near, 5.52284, 1e-5);
    EXPECT_EQ(render::frustum_far, 1022);
}

TEST_F(EyeGeometry, SeparationScalesTheOffset) {
    set_stereo_eye_separation(6.0);
    EXPECT_NEAR(render::stereo_eye_offset.x, 1.218274, 1e-6);
    EXPECT_NEAR(render::stereo_separation_scaled, 2.436548, 1e-6);
    render::stereo_eye_separation = 3.0;
}

TEST_F(EyeGeometry, AaSetsTheFrameOnlyWithNineNumbers) {
    store_test::register_commands_once();
    set_stereo_eye_geometry(920, 736);
    EXPECT_EQ(store_test::run("aa 1 2 3 0 0 -4 0 2 0"),
              "Eye: 1.000 2.000 3.000\nDir: 0.000 0.000 -1.000\nUp:  0.000 1.000 0.000\n");
    // eight numbers, or a word among them: printed, unchanged
    EXPECT_EQ(store_test::run("aa 5 5 5 1 0 0 0 1"),
              "Eye: 1.000 2.000 3.000\nDir: 0.000 0.000 -1.000\nUp:  0.000 1.000 0.000\n");
    EXPECT_EQ(store_test::run("aa 5 5 5 1 0 0 0 1 x"),
              "Eye: 1.000 2.000 3.000\nDir: 0.000 0.000 -1.000\nUp:  0.000 1.000 0.000\n");
    // a zero vector stays zero, and the side vector of the eyes with it
    store_test::run("aa 0 0 1 0 0 0 0 1 0");
    EXPECT_EQ(render::stereo_direction.z, 0);
    const EyeFrustum f = eye_frustum(0);
    EXPECT_EQ(f.position.x, 0);
}

}  // namespace
