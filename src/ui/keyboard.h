// Keyboard input outside the line editor: the special-key callback that every window
// shares (arrows, function keys, Home, End, Page Up/Down, Insert), the view window's
// key callbacks, key bindings and the full-screen toggle.
#pragma once

#include "core/commands.h"

// The special-key callback of the view window and the command window (the control
// panel passes special keys on to it).
void special_key_input(int key, int x, int y);
// The name of a GLUT special-key code: "left", "up", "right", "down", "home", "F1" to
// "F12", else "other".
const char* special_key_name(int key);

// The view window's key-down and key-up callbacks: Escape pressed ends the program
// through the line editor, every other key goes to the editing keys of the view window.
void view_window_key_down(unsigned char key, int x, int y);
void view_window_key_up(unsigned char key, int x, int y);

// Redraws every open window and puts the view window back at 827 x 827 at (5, 5).
void restore_standard_view_layout();

// With a key word: binds its first character (below 128; others are ignored) to a copy
// of the command line (a StoredLine: bound in secure mode, it runs in secure mode; no
// command binds an empty line); without (null): lists the bindings as "%c --> %s".
// Either way the view window's keys then run bindings on release. Only with graphics.
void bind_key_or_list_bindings(const char* key_word, const char* command = nullptr);
// The key-up callback installed by bindings: Escape ends the program, a bound key runs
// its command line.
void bound_key_up(unsigned char key, int x, int y);
// Switches the view window to full screen and back; the word "d" alone only turns on
// the report of the new state. Only with graphics.
void toggle_fullscreen(const char* word);
namespace ui {
// 1 while the view window is full screen.
extern unsigned char view_fullscreen;
}  // namespace ui

// `bindkey [KEY [COMMAND]]` and `fullscreen [d]`.
DECLARE_COMMAND_HANDLER(bindkey_command);
DECLARE_COMMAND_HANDLER(fullscreen_command);
