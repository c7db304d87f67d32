// Mouse editing, as the rest of the program sees it.
#pragma once

namespace ui {
// Beads and cylinders are drawn while editing.
extern int edit_switches_drawing;
// The state of the last mouse event of the edit callbacks: 0 down, 1 up.
extern int edit_mouse_state;
}  // namespace ui

// The view window's editing keys: every key but Escape, pressed (down 1) or released
// (down 0), with the mouse position.
void edit_keyboard(unsigned char key, int down, int x, int y);

// The view window's mouse callback while the edit callbacks are installed.
void edit_mouse(int button, int state, int x, int y);
