// Mouse editing, as the rest of the program sees it.
#pragma once

namespace ui {
// Beads and cylinders are drawn while editing.
extern int edit_switches_drawing;
}  // namespace ui

// The view window's editing keys: every key but Escape, pressed (down 1) or released
// (down 0), with the mouse position.
void edit_keyboard(unsigned char key, int down, int x, int y);

// The view window's mouse callback while the edit callbacks are installed.
void edit_mouse(int button, int state, int x, int y);
