// Tests that need a real view window: they run only when PLEXORUM_GUI_UNIT is set and a
// display is there (the gui scripts run them under Xvfb), and share one view window
// opened the way start-up opens it.
#pragma once

#include <GL/freeglut.h>

#include <cstdlib>

#include "core/runtime.h"
#include "render/frame.h"
#include "ui/windows.h"

namespace window_test {

inline bool gui_wanted() { return std::getenv("PLEXORUM_GUI_UNIT") && std::getenv("DISPLAY"); }

// Switches graphics on and opens the view window unless it is open already.
inline void open_view_window_once() {
    graphics_on = 1;
    if (window_table[kViewWindow].open) return;
    static char name[] = "plexorum_unit";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    if (!glutGet(GLUT_INIT_STATE)) glutInit(&argc, argv);
    glutInitDisplayMode(glut_display_mode);
    install_default_drawing_hooks();
    init_window_table();
    open_view_window(0);
    init_graphics();
}

}  // namespace window_test
