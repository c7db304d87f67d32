// Tests that need a real view window: they run only when PLEXORUM_GUI_UNIT is set and a
// display is there (the gui scripts run them under Xvfb), and share one view window
// opened the way start-up opens it.
#pragma once

#include <GL/freeglut.h>

#include <cstdlib>

#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/store_test_support.h"
#include "render/frame.h"
#include "ui/windows.h"

namespace window_test {

inline bool gui_wanted() { return std::getenv("PLEXORUM_GUI_UNIT") && std::getenv("DISPLAY"); }

// Switches graphics on and opens the view window unless it is open already.
inline void open_view_window_once() {
    core::graphics_on = 1;
    if (ui::window_table[kViewWindow].open) return;
    static char name[] = "plexorum_unit";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    if (!glutGet(GLUT_INIT_STATE)) glutInit(&argc, argv);
    glutInitDisplayMode(core::glut_display_mode);
    install_default_drawing_hooks();
    init_window_table();
    open_view_window(0);
    init_graphics();
}

// The start of a window fixture's SetUp: false when the test must skip (no display);
// otherwise the commands are registered, the view window is open and current, graphics
// are on, verbose is 0 and no OpenGL error is pending.
inline bool prepare_view_window() {
    if (!gui_wanted()) return false;
    store_test::register_commands_once();
    open_view_window_once();
    core::graphics_on = 1;
    prm::verbose = 0;
    make_window_current(kViewWindow);
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

}  // namespace window_test
