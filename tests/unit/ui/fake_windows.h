// The program's windows in the fake window system of the platform layer: the view
// window (and others on demand) exist in the window table and in memory only, so the
// callbacks GLUT would call can be driven directly and their effect on window
// geometry, callbacks and modifiers read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/runtime.h"
#include "model/store_test_support.h"
#include "render/view.h"
#include "ui/platform.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

namespace fake_windows {

constexpr int kViewId = 11, kPanelId = 12, kCommandId = 13;

struct FakeWindows : ::testing::Test {
    FakeWindowSystem fake;
    WindowRecord saved[kWindowCount];
    int saved_graphics = 0;
    Matrix4 saved_rotation;

    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        store_test::register_commands_once();
        store_test::fresh_store();
        for (int i = 0; i < kWindowCount; i++) saved[i] = ui::window_table[i];
        saved_graphics = core::graphics_on;
        saved_rotation = render::view_rotation_matrix;
        init_window_table();
        platform_use_fake(&fake);
        core::graphics_on = 1;
        open(kViewWindow, kViewId, {0, 15, 800, 600}, "view");
        enable_all_view_mouse_operations();
        set_trackball_constraint(0, 0);
        ui::trackball_constraint_key_held = 0;
        render::view_rotation_matrix = identity();
    }
    void TearDown() override {
        if (platform_ready()) return;
        platform_use_fake(nullptr);
        for (int i = 0; i < kWindowCount; i++) ui::window_table[i] = saved[i];
        core::graphics_on = saved_graphics;
        render::view_rotation_matrix = saved_rotation;
        enable_all_view_mouse_operations();
        store_test::fresh_store();
    }

    static Matrix4 identity() { return Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

    // Opens a window of the table at that geometry, current afterwards.
    void open(int slot, int id, WindowGeometry g, const char* name) {
        fake.windows[id].geometry = g;
        WindowRecord& r = ui::window_table[slot];
        r.id = id;
        r.open = 1;
        r.x = g.x, r.y = g.y, r.width = r.viewport_width = g.width, r.height = r.viewport_height = g.height;
        std::snprintf(r.name, sizeof r.name, "%s", name);
        fake.current = id;
    }
    WindowGeometry geometry(int id) { return fake.windows[id].geometry; }
};

}  // namespace fake_windows
