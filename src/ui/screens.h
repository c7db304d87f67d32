// The displays attached to the machine, as the window system reports them.
#pragma once

#include <vector>

struct ScreenFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

// The monitors of the X display (RandR), in the server's order; when the server reports
// none, one screen of GLUT's size at (0, 0). Empty without a display.
std::vector<ScreenFrame> list_attached_screens();
// Replaces the lister (the unit tests give their own screens); null restores RandR.
void set_screen_lister(std::vector<ScreenFrame> (*lister)());
// Where the pointer is on the screen, in pixels from the top left; false (0, 0) without
// a window system.
bool pointer_screen_position(int& x, int& y);
