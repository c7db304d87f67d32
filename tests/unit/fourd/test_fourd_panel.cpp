// The 4D page's sliders and buttons: angles in degrees become the rotation, Reset puts
// them to 0, a second Reset the increments.
#include <gtest/gtest.h>

#include <cmath>

#include "../printed_text.h"
#include "../ui/panel_test_support.h"
#include "fourd/fourd_panel.h"
#include "fourd/rotation_4d.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/platform.h"

namespace {

TEST(FourdPanel, AnglesFollowTheSlidersAndResetClearsThem) {
    if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
    fourd::cpanel_theta[0] = 90, fourd::cpanel_theta[1] = 180, fourd::cpanel_theta[2] = 0;
    apply_4d_angle_sliders();
    EXPECT_NEAR(fourd::theta_4d[0], M_PI / 2, 1e-12);
    EXPECT_NEAR(fourd::theta_4d[1], M_PI, 1e-12);
    fourd::angle_increments_4d[0] = 5;
    reset_4d_angles();
    EXPECT_EQ(fourd::theta_4d[0], 0);
    EXPECT_EQ(fourd::cpanel_theta[1], 0);
    EXPECT_EQ(fourd::angle_increments_4d[0], 5);
    zero_4d_increments();
    EXPECT_EQ(fourd::angle_increments_4d[0], 0);
}

TEST(FourdPanel, ThePageIsBuiltOnceWithItsSliders) {
    if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
    panel_test::PanelWindow window;
    window.open(false);
    {
        PrintedText out;
        build_4d_panel();
        build_4d_panel();
    }
    int sliders = 0, radios = 0;
    for (PanelObject* o = first_panel_object(); o; o = o->next) {
        if (!(o->page_mask & 2)) continue;
        if (o->slider) sliders++;
        if (o->radio) radios++;
    }
    EXPECT_EQ(sliders, 14);  // with " tsn"
    EXPECT_EQ(radios, 10);
    window.restore();
}

}  // namespace
