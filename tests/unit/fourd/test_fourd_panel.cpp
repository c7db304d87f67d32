// The 4D page's sliders and buttons: angles in degrees become the rotation, Reset puts
// them to 0, a second Reset the increments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../printed_text.h"
#include "../ui/panel_test_support.h"
#include "fourd/fourd_panel.h"
#include "fourd/rotation_4d.h"
#include "model/store_test_support.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/platform.h"

namespace {

TEST(FourdPanel, AnglesFollowTheSlidersAndResetClearsThem) {
    if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
    // The sliders hold degrees and theta_4d radians: 90 becomes pi / 2 and 180 becomes pi.
    fourd::cpanel_theta[0] = 90, fourd::cpanel_theta[1] = 180, fourd::cpanel_theta[2] = 0;
    apply_4d_angle_sliders();
    EXPECT_NEAR(fourd::theta_4d[0], M_PI / 2, 1e-12);
    EXPECT_NEAR(fourd::theta_4d[1], M_PI, 1e-12);
    fourd::angle_increments_4d[0] = 5;
    // Clears the radians and the slider degrees together but leaves the increments, which only the
    // separate call below sets to 0.
    reset_4d_angles();
    EXPECT_EQ(fourd::theta_4d[0], 0);
    EXPECT_EQ(fourd::cpanel_theta[1], 0);
    EXPECT_EQ(fourd::angle_increments_4d[0], 5);
    zero_4d_increments();
    EXPECT_EQ(fourd::angle_increments_4d[0], 0);
}

// The MAIN page's "Reset" (action 12) reaches the page through the services: once the
// angles, right after itself the increments.
TEST(FourdPanel, TheMainPagesResetActionReachesTheAngles) {
    store_test::register_commands_once();
    fourd::cpanel_theta[0] = 45;
    fourd::angle_increments_4d[1] = 7;
    std::string printed;
    {
        PrintedText out;
        // Another action comes first, so that the 12 after it counts as a first click whatever an
        // earlier test did last.
        main_panel_action(1);
        main_panel_action(12);
        printed = out.text();
    }
    EXPECT_NE(printed.find(" *** Click button again to reset `inc' sliders to zero."), std::string::npos);
    EXPECT_EQ(fourd::cpanel_theta[0], 0);
    EXPECT_EQ(fourd::angle_increments_4d[1], 7);
    {
        PrintedText out;
        // Nothing came between this click and the previous 12, so it now clears the increment of 7
        // that the first one kept.
        main_panel_action(12);
    }
    EXPECT_EQ(fourd::angle_increments_4d[1], 0);
}

TEST(FourdPanel, ThePageIsBuiltOnceWithItsSliders) {
    if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
    panel_test::PanelWindow window;
    window.open(false);
    {
        PrintedText out;
        build_4d_panel();
        // The second build must add nothing, or the counts below would come out too high.
        build_4d_panel();
    }
    int sliders = 0, radios = 0;
    for (PanelObject* o = first_panel_object(); o; o = o->next) {
        // Objects of other pages share the same list; the mask bit of value 2 picks out those
        // counted here.
        if (!(o->page_mask & 2)) continue;
        if (o->slider) sliders++;
        if (o->radio) radios++;
    }
    EXPECT_EQ(sliders, 14);  // with " tsn"
    EXPECT_EQ(radios, 10);
    // Comes last, after the walk over the panel objects is finished.
    window.restore();
}

}  // namespace
