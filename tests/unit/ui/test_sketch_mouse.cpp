// The mouse of sketch mode: the modifier drags and the pen.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/parameters.h"
#include "fake_windows.h"
#include "model/bead_store.h"
#include "ui/interaction_modes.h"
#include "ui/sketch_mouse.h"

using fake_windows::FakeWindows;

namespace {

std::vector<std::pair<int, int>> placed;

// The plane z = 0 seen straight on: a hundredth of a unit per pixel about the centre.
bool plane(int x, int y, double, Point& out) {
    out = Point{(x - 400) * 0.01, (300 - y) * 0.01, 0};
    return true;
}
int place(int over, int x, int y) {
    placed.emplace_back(x, y);
    return over;
}

struct SketchMouse : FakeWindows {
    void SetUp() override {
        FakeWindows::SetUp();
        if (IsSkipped()) return;
        ui::sketch_plane_point = plane;
        ui::sketch_bead_adder = place;
        placed.clear();
    }
    void TearDown() override {
        ui::sketch_plane_point = nullptr;
        ui::sketch_bead_adder = nullptr;
        FakeWindows::TearDown();
    }
    void drag(int modifiers, int x0, int y0, int x1, int y1) {
        fake.modifiers = modifiers;
        sketch_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x0, y0);
        for (int k = 1; k <= 10; k++) sketch_motion(x0 + (x1 - x0) * k / 10, y0 + (y1 - y0) * k / 10);
        sketch_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x1, y1);
        fake.modifiers = 0;
    }
};

TEST_F(SketchMouse, ModeTwoInstallsTheSketchMouse) {
    set_interaction_mode(2);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].mouse, sketch_mouse);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].keyboard, nullptr);
    set_interaction_mode(0);
    EXPECT_EQ(fake.windows[fake_windows::kViewId].mouse, view_mouse);
}

TEST_F(SketchMouse, ModifierDrags) {
    prm::vscale = 0.5, prm::trx = 0, prm::try_ = 0;
    // Ctrl pans by the plane distance times the scale
    drag(kModifierControl, 400, 300, 500, 250);
    EXPECT_NEAR(prm::trx, 0.5, 1e-12);
    EXPECT_NEAR(prm::try_, 0.25, 1e-12);
    // Alt zooms about the press point: 300 pixels double the scale
    prm::trx = prm::try_ = 0;
    drag(kModifierAlt, 500, 200, 800, 200);
    EXPECT_NEAR(prm::vscale, 1.0, 1e-12);
    EXPECT_NEAR(prm::trx, 1.0 * (0.5 - 1.0), 1e-12);
    EXPECT_NEAR(prm::try_, 1.0 * (0.5 - 1.0), 1e-12);
    EXPECT_TRUE(placed.empty());

    store_test::add_component(store_test::circle(4, 1.0, 2.0), true);
    // Shift+Ctrl moves the link in x and y, z stays
    drag(kModifierShift | kModifierControl, 400, 300, 450, 300);
    EXPECT_NEAR(model::bead_positions[0].x, 1.5, 1e-12);
    EXPECT_NEAR(model::bead_positions[0].z, 2.0, 1e-12);
    // Shift+Alt stretches from the positions at the press
    drag(kModifierShift | kModifierAlt, 100, 300, 400, 0);
    EXPECT_NEAR(model::bead_positions[0].x, 1.5 * 1.05, 1e-12);
    EXPECT_NEAR(model::bead_positions[1].y, 1.0 * 1.05, 1e-12);
}

TEST_F(SketchMouse, ThePenPlacesABeadEveryThresholdPixels) {
    drag(0, 100, 100, 200, 100);  // motion in steps of 10 pixels
    const std::vector<std::pair<int, int>> expected = {{100, 100}, {150, 100}, {200, 100}};
    EXPECT_EQ(placed, expected);
    placed.clear();
    sketch_motion(300, 100);  // the pen is up
    EXPECT_TRUE(placed.empty());
}

}  // namespace
