// The command window's one-line editor: emacs-style control keys, the arrow keys,
// recall of earlier lines, and Return, which runs the line.
#pragma once

// The edit line holds at most kMaxTypedCharacters characters in a buffer of
// kEditLineBytes; a key typed into a full line is ignored.
constexpr int kEditLineBytes = 102;
constexpr int kMaxTypedCharacters = 99;
// Rows of the recall ring; the row the next line goes to is never reachable, so the
// recall reaches back at most kHistoryRows - 1 lines.
constexpr int kHistoryRows = 54;

// Codes of the editor's own, sent by the arrow keys from any window.
constexpr int kKeyRecallOlder = 200, kKeyCursorRight = 201, kKeyRecallNewer = 202, kKeyCursorLeft = 203;

namespace ui {
// The history row the next run line goes to, and how far back the recall is now
// (0 = not recalling).
extern int memory_line;
extern int memory_line_offset;
}  // namespace ui

// The keyboard callback of the command window; only the low 8 bits of the key count.
// Keys typed into the control panel and Escape in the view window come here too.
void command_window_keyboard(int key, int x, int y);

// The line being typed and the insertion point.
const char* edit_line_text();
int edit_line_cursor();
// Empties the line and the recall ring (for tests).
void clear_line_editor();

// Called for Control-C / Control-X and Control-V (window code 2 the command window,
// 1 the control panel); there is no clipboard, so they do nothing.
void clipboard_copy_stub(int window_code);
void clipboard_paste_stub(int window_code);
