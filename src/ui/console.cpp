/*
 * Stores printed text in a ring of fixed-length rows and draws them bottom-up in the command
 * window. console_print writes characters at the current row and column, and take_new_row steps
 * the ring on at a newline or when a row is full; while the console takes no output the text goes
 * to standard output instead. show_console_input_line writes the line being typed into that same
 * current row and places the cursor. Both end by posting a redisplay, after which draw_console
 * reads the rows up to their terminating zero. Its coordinates are window pixels, which relies on
 * the projection set by reshape_command_window.
 */
#include "ui/console.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>

#include "core/output.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "ui/platform.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

using namespace ui;

ConsoleStyle::ConsoleStyle() : font(GLUT_BITMAP_9_BY_15) {}
namespace ui {
ConsoleStyle console_style;

int console_column_mode = 0;
}  // namespace ui

// The ring: a new row is taken by stepping the index backwards, so row
// (current_row + k) mod kConsoleRows holds the row written k rows earlier.
static char rows[kConsoleRows][kConsoleRowBytes];
static int current_row = 0;
static int current_column = 0;  // 0..kConsoleRowLength
static int cursor_column = -1;

bool console_takes_output() { return console_active && window_table[kCommandWindow].open; }

void clear_console() {
    std::memset(rows, 0, sizeof rows);
    current_row = 0;
    current_column = 0;
    cursor_column = -1;
}

const char* console_row_text(int back) {
    // The double remainder also brings negative values into range: -1 becomes 56, the oldest row,
    // and 57 comes round to the current row.
    int k = ((back % kConsoleRows) + kConsoleRows) % kConsoleRows;
    return rows[(current_row + k) % kConsoleRows];
}

int console_column() { return current_column; }

int console_cursor_column() { return cursor_column; }

// The row taken is not emptied: it keeps its text from 57 rows earlier until new characters and a
// terminator are written over it. From row 0 the index steps to 56.
static void take_new_row() {
    rows[current_row][current_column] = 0;
    current_column = 0;
    current_row = (current_row + kConsoleRows - 1) % kConsoleRows;
}

// Column mode: pads to the next 30-character column, never past column 97; from
// column 98 on the newline starts a row.
static void column_mode_newline() {
    constexpr int kLastPaddedColumn = 97;
    if (current_column > kLastPaddedColumn) {
        take_new_row();
        return;
    }
    // At column 0 this drops the newline, so empty lines take no room in column mode.
    if (current_column % kConsoleColumnWidth == 0) return;
    int next = (current_column / kConsoleColumnWidth + 1) * kConsoleColumnWidth;
    // From column 12 the padding runs to 30. From column 95 the next stop would be 120, so it ends
    // at 98, and the newline after that starts a row.
    int end = next <= kLastPaddedColumn ? next : kLastPaddedColumn + 1;
    while (current_column < end) rows[current_row][current_column++] = ' ';
}

// Draws the command window at once (a tab in printed text asks for it, so that a long
// command shows its progress before it returns to the event loop).
static void draw_command_window_now() {
    if (!core::graphics_on || !platform_ready() || !window_table[kCommandWindow].open) return;
    platform_set_current_window(window_table[kCommandWindow].id);
    draw_console();
    // GL calls go to the current window, so the view window is made current again for whatever the
    // running command draws next.
    if (window_table[kViewWindow].open) platform_set_current_window(window_table[kViewWindow].id);
}

void console_print(const char* text) {
    if (!text) return;
    if (!console_takes_output()) {
        write_text(stdout, text);
        return;
    }
    for (const unsigned char* p = (const unsigned char*)text;; p++) {
        const unsigned char c = *p;
        switch (c) {
            case 0:
                rows[current_row][current_column] = 0;
                post_window_redisplay(kCommandWindow);
                return;
            case 8:
            case 127:
                // only the column moves back; the next character overwrites
                if (current_column > 0) current_column--;
                break;
            case '\t':
                // The row must be terminated before it is drawn, since draw_console reads up to
                // the zero. The tab itself is not stored.
                rows[current_row][current_column] = 0;
                draw_command_window_now();
                break;
            case '\n':
                if (console_column_mode) {
                    column_mode_newline();
                } else {
                    take_new_row();
                }
                break;
            default:
                // Tested before storing, so a row of exactly 128 characters wraps at the next
                // character, and a newline right after it adds no blank row.
                if (current_column >= kConsoleRowLength) take_new_row();
                rows[current_row][current_column++] = (char)c;
                break;
        }
    }
}

// The typed line overwrites the current row but leaves current_column alone, so the next printed
// text starts where printing had stopped and replaces it. Prompt and text together are cut at 129
// characters.
void show_console_input_line(const char* text, int cursor) {
    if (!window_table[kCommandWindow].open) return;
    const char* prompt = prompt_text();
    if (!prompt) prompt = "";
    std::snprintf(rows[current_row], kConsoleRowBytes, "%s%s", prompt, text ? text : "");
    // text is drawn one character in
    cursor_column = (int)std::strlen(prompt) + cursor + 1;
    post_window_redisplay(kCommandWindow);
}

// ---------------------------------------------------------------------------
// Drawing

static void set_packed_colour(unsigned int c) {
    // The lowest byte is red: 0xff0000ff is opaque red.
    glColor4ub(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, (c >> 24) & 0xff);
}

void draw_console() {
    if (!console_drawing_enabled || !platform_ready()) return;
    const ConsoleStyle& s = console_style;
    unsigned int bg = s.background;
    glClearColor((bg & 0xff) / 255.0f, ((bg >> 8) & 0xff) / 255.0f, ((bg >> 16) & 0xff) / 255.0f,
                 ((bg >> 24) & 0xff) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (s.cursor_shown == 1 && cursor_column >= 0) {
        set_packed_colour(s.cursor_colour);
        double x = cursor_column * s.character_width;
        glRectd(x, 6, x + s.character_width, 6 + s.cursor_height);
    }
    // The colour has to be set before glRasterPos3d, which latches the current colour for the
    // bitmaps that follow.
    set_packed_colour(s.text_colour);
    const int height = window_table[kCommandWindow].height;
    for (int k = 0; k < kConsoleRows; k++) {
        const char* row = rows[(current_row + k) % kConsoleRows];
        const double y = 9 + s.line_step * k;
        if (row[0]) {
            glRasterPos3d(s.character_width, y, 0);
            for (const char* p = row; *p; p++) glutBitmapCharacter(s.font, (unsigned char)*p);
        }
        // Ends the loop after the first row above the top edge: with a step of 21 and a height of
        // 200, row 9 is at 198 and row 10, at 219, is the last one handled.
        if (y > height) break;
    }
    platform_swap_buffers();
}

void reshape_command_window(int width, int height) {
    WindowRecord& r = window_table[kCommandWindow];
    // The sizes are recorded even when no real window system is ready.
    r.width = r.viewport_width = width;
    r.height = r.viewport_height = height;
    if (!platform_ready()) return;
    WindowGeometry g = platform_window_geometry();
    r.x = g.x;
    r.y = g.y;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin at the bottom left, as draw_console expects.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
