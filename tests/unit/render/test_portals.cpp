// Portals: the pixel rectangle in the host window, the scale a portal draws with, and the
// list the `portal` command manages.
#include <gtest/gtest.h>

#include <string>

#include "model/store_test_support.h"
#include "render/portals.h"

using namespace store_test;

namespace {

// Checks portals through their stored values and the text the commands print, with no window open.
// The portal list outlives a single test, so `portal init` empties it before and after each one.
// Tests fill it directly or by command, then read the entries back in the order they were added.
class Portals : public ::testing::Test {
  protected:
    void SetUp() override {
        register_commands_once();
        fresh_store();
        run("portal init");
    }
    void TearDown() override { run("portal init"); }
};

TEST_F(Portals, TheRectangleAt429Pixels) {
    add_arena_portal("celtic", 1, 0x40, 80, 4, 75, 75);
    // Portal units are 1/160 of the window width, for heights too: 429 / 160 = 2.68125, so 80
    // becomes 214.5 and 75 becomes 201.09.
    const PortalRectangle r = portal_pixel_rectangle(portal_list().front(), 429);
    // 214.5 rounds up, 10.725 to 11, 201.09 to 201
    EXPECT_EQ(r.x, 215);
    EXPECT_EQ(r.y, 11);
    EXPECT_EQ(r.width, 201);
    EXPECT_EQ(r.height, 201);
    const PortalRectangle whole = portal_pixel_rectangle(portal_list().front(), 160);
    EXPECT_EQ(whole.x, 80);
    EXPECT_EQ(whole.width, 75);
}

TEST_F(Portals, AnOwnScaleStopsFollowingTheView) {
    // Set before the portals are added, because a new portal is expected to report the view's
    // scale, here 2.5.
    prm::vscale = 2.5;
    add_arena_portal("celtic", 1, 0x40, 80, 4, 75, 75);
    add_arena_portal("tcalc", 1, 0x80, 80, 4, 75, 75);
    const Portal& celtic = portal_list().front();
    EXPECT_EQ(celtic.use_view_scale, 1);
    EXPECT_DOUBLE_EQ(celtic.scale, 2.5);
    set_portal_vscale("celtic", 0.7);
    EXPECT_EQ(celtic.use_view_scale, 0);
    EXPECT_DOUBLE_EQ(celtic.scale, 0.7);
    // The second portal still follows the view, which shows that only the named entry was changed.
    EXPECT_EQ(portal_list().back().use_view_scale, 1);
    // a name must match exactly
    const std::string out = output_of([] { set_portal_vscale("celt", 1.0); });
    EXPECT_NE(out.find("no portal named `celt'"), std::string::npos) << out;
}

TEST_F(Portals, TheCommandManagesTheList) {
    run("portal test");
    ASSERT_EQ(portal_list().size(), 3u);
    const char* names[] = {"Pluto", "Mars", "Venus"};
    int slot = 0;
    for (const Portal& p : portal_list()) {
        EXPECT_EQ(p.name, names[slot]);
        EXPECT_EQ(p.window_slot, slot);
        EXPECT_EQ(p.page_mask, 0);
        EXPECT_DOUBLE_EQ(p.width, 0);
        slot++;
    }
    run("portal init");
    EXPECT_TRUE(portal_list().empty());

    run("portal ds 0.5 0.25");
    EXPECT_FLOAT_EQ(render::portal_diffuse_level, 0.5f);
    EXPECT_FLOAT_EQ(render::portal_specular_level, 0.25f);
    // These levels are globals, so they are set to 1 again rather than left at 0.5 and 0.25 for
    // later tests.
    run("portal ds 1 1");

    const std::string usage =
        "portal add p\nor\nportal add AB\nwhere A,B = x|y|z|X|Y|Z and A not parallel to B\n";
    EXPECT_EQ(run("portal add"), usage);
    // Both axes must form one word: `xy` is accepted silently, while `x y` prints the usage text.
    EXPECT_EQ(run("portal add xy"), "");
    EXPECT_EQ(run("portal add x y"), usage);
    // without graphics no window is current
    EXPECT_NE(run("portal set 1").find("no window with id 1"), std::string::npos);
    EXPECT_EQ(run("portal nosuch"), "");
}

}  // namespace
