// The command-window console: a ring of the last rows the program printed, the newest
// at the bottom, and below them the line being typed behind the prompt.
//
// Printed text reaches the console once the command window is open (and while it stays
// open and active); before that, and after the window was closed, it goes to the
// terminal.
#pragma once

constexpr int kConsoleRows = 57;
constexpr int kConsoleRowBytes = 130;
// A row holds at most this many characters; a longer line wraps.
constexpr int kConsoleRowLength = 128;
// Width of a column of the column mode.
constexpr int kConsoleColumnWidth = 30;

// How the console is drawn; the window command changes it.
struct ConsoleStyle {
    unsigned int background = 0xff333333;  // packed 0xAABBGGRR
    unsigned int cursor_colour = 0xff0000ff;
    unsigned int text_colour = 0xffffffff;
    double character_width = 9;  // pixels per character (cursor placement)
    double cursor_height = 15;
    double line_step = 21;           // pixels between rows
    void* font;                      // GLUT bitmap font, the 9-by-15 font at start
    unsigned char cursor_shown = 1;  // the cursor is drawn only when this is exactly 1
    ConsoleStyle();
};
namespace ui {
extern ConsoleStyle console_style;
}  // namespace ui

// Appends the text to the console, or writes it to standard output (flushed) while
// the console does not take output.
void console_print(const char* text);
// True while printed text goes to the console: the command window is open and active.
bool console_takes_output();

namespace ui {
// While set, a newline moves to the next 30-character column instead of starting a
// row, so short entries share a row (the parameter lister sets it while it lists).
extern int console_column_mode;
}  // namespace ui

// Empties every row; the current row becomes 0, the column 0, no cursor.
void clear_console();
// The text of the row written `back` rows before the current one (0 = current row).
const char* console_row_text(int back);
// Where the next character goes in the current row.
int console_column();
// Column of the block cursor in the newest row, -1 for none.
int console_cursor_column();

// Replaces the current row with the prompt and the text, with the cursor after
// `cursor` characters of the text, and asks for a redisplay (command window open only).
void show_console_input_line(const char* text, int cursor);

// The command window's display and reshape callbacks.
void draw_console();
void reshape_command_window(int width, int height);
