/*
 * Keeps the command line being typed, its cursor and a ring of earlier lines, and turns key codes
 * into edits of them. Keys enter through command_window_keyboard, which changes the line and then
 * shows it. Return runs the line, stores it in the ring and clears it. Each edit must keep the
 * cursor within the line and a zero byte after its text, since the line is read as a C string.
 */
#include "ui/line_editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "core/typed_history.h"
#include "model/snapshots.h"
#include "render/display_options.h"
#include "render/frame.h"
#include "ui/console.h"
#include "ui/interaction_modes.h"
#include "ui/panel.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
// The ring row the next line is stored in; the row before it holds the latest line.
int memory_line = 0;
// How many rows back the recall stands: 0 for the line being typed, 1 for the latest stored one.
int memory_line_offset = 0;
}  // namespace ui

// The line is kept zero beyond its length.
static char edit_line[kEditLineBytes];
static int line_length = 0;
static int cursor = 0;  // 0..line_length
static char history[kHistoryRows][kEditLineBytes];

constexpr int kZooGridMode = 8;

const char* edit_line_text() { return edit_line; }
int edit_line_cursor() { return cursor; }

void clear_line_editor() {
    std::memset(edit_line, 0, sizeof edit_line);
    std::memset(history, 0, sizeof history);
    line_length = cursor = 0;
    memory_line = memory_line_offset = 0;
}

void clipboard_copy_stub(int) {}
void clipboard_paste_stub(int) {}

static void clear_line() {
    std::memset(edit_line, 0, sizeof edit_line);
    line_length = cursor = 0;
}

static void copy_history_row(int row) {
    std::memset(edit_line, 0, sizeof edit_line);
    // Bytes past the typed maximum stay zero from the memset, so even a full row gives a
    // terminated line.
    std::memcpy(edit_line, history[row], kMaxTypedCharacters);
    line_length = cursor = (int)std::strlen(edit_line);
}

// Removes the character at position `at` (the rest moves left).
static void delete_at(int at) {
    // Needs at < line_length. The count takes the final zero along: deleting at 1 in "abcd" moves
    // the three bytes "cd" and zero.
    std::memmove(edit_line + at, edit_line + at + 1, (size_t)(line_length - at));
    line_length--;
    edit_line[line_length] = 0;
}

static void insert_key(char c) {
    // a full line takes nothing more, wherever the cursor is
    if (line_length >= kMaxTypedCharacters) return;
    std::memmove(edit_line + cursor + 1, edit_line + cursor, (size_t)(line_length - cursor));
    edit_line[cursor++] = c;
    line_length++;
    edit_line[line_length] = 0;
}

static void run_edit_line() {
    reset_frames_since_input();
    edit_line[line_length] = 0;
    // A copy, because the command may itself change or clear the edit line, and the text is still
    // needed for the history afterwards.
    const std::string line = edit_line;
    print_output_string(std::string(prompt_text() ? prompt_text() : "") + line + "\n");
    set_user_activity_seen(true);
    // A result of 0 from the interpreter ends the program.
    if (execute_command_string(line.c_str()) == 0) {
        stop_program_loop();
        exit_program();
    }
    memory_line_offset = 0;
    if (!line.empty()) {
        // The copy below brings no terminating zero, so the rest of a longer old line would show
        // through without this.
        std::memset(history[memory_line], 0, kEditLineBytes);
        std::memcpy(history[memory_line], line.c_str(), std::min(line.size(), (size_t)kMaxTypedCharacters));
        // Wraps round, so once the ring is full each new line overwrites the oldest.
        memory_line = (memory_line + 1) % kHistoryRows;
        // an empty Return is not worth recalling with "!!"
        record_typed_command(line);
    }
    clear_line();
    show_console_input_line(edit_line, cursor);
    if (prm::Debug >= 4) {
        print_output_string("Checking for dirt ... ");
        int was_dirty = prm::dirty;
        // Cleared so that the message tells only what this check finds; the earlier state is
        // merged back in below.
        prm::dirty = 0;
        check_for_dirt();
        print_output_string(prm::dirty ? "found some.\n" : "still clean.\n");
        prm::dirty = prm::dirty || was_dirty;
    } else {
        check_for_dirt();
    }
    if (core::graphics_on && (prm::dirty || prm::locdirty)) post_window_redisplay(kViewWindow);
    redraw_control_panel();
}

void command_window_keyboard(int key_code, int, int) {
    // The cursor and recall codes have to fit in these eight bits to match their cases.
    const int key = key_code & 0xff;
    // Any key ends the zoo grid mode, and is then still handled as usual.
    if (interaction_mode == kZooGridMode) set_interaction_mode(0);
    bool redraw = true;
    switch (key) {
        case 1:  // Control-A
            cursor = 0;
            break;
        case 3:   // Control-C
        case 24:  // Control-X
            clipboard_copy_stub(2);
            redraw = false;
            break;
        case 4:  // Control-D
            if (cursor < line_length) {
                delete_at(cursor);
            } else {
                redraw = false;
            }
            break;
        case 5:  // Control-E
            cursor = line_length;
            break;
        // Both codes delete to the left: "abc" with the cursor at 2 becomes "ac" with the cursor
        // at 1. At position 0 nothing is removed.
        case 8:
        case 127:
            if (line_length == 0) {
                redraw = false;
            } else if (cursor >= line_length) {
                delete_at(line_length - 1);
                cursor = line_length;
            } else if (cursor > 0) {
                delete_at(cursor - 1);
                cursor--;
            }
            break;
        case 11:  // Control-K
            if (cursor < line_length) {
                std::memset(edit_line + cursor, 0, (size_t)(line_length - cursor));
                line_length = cursor;
            } else {
                redraw = false;
            }
            break;
        // Returns at once, since run_edit_line shows the cleared line itself.
        case 13: run_edit_line(); return;
        case 21:  // Control-U
            clear_line();
            break;
        case 22:  // Control-V
            clipboard_paste_stub(2);
            redraw = false;
            break;
        case 27:
            execute_command_string("exit force");
            redraw = false;
            break;
        case kKeyRecallOlder: {
            // The cap stops the recall at kHistoryRows - 1 lines back, one short of coming round
            // to the row that is written next.
            int c = std::min(memory_line_offset, kHistoryRows - 2);
            memory_line_offset = c + 1;
            // kHistoryRows is added to keep the remainder from going negative: with memory_line 0
            // and c 0 this is the last row.
            copy_history_row((memory_line - c + kHistoryRows - 1) % kHistoryRows);
            break;
        }
        case kKeyCursorRight: cursor = std::min(cursor + 1, line_length); break;
        case kKeyRecallNewer: {
            int d = memory_line_offset;
            // An offset of 3 becomes 2 and shows the row two back. From 1 the step leads to an
            // empty line, not to what was being typed before the recall.
            memory_line_offset = d < 2 ? 0 : d - 1;
            if (d < 2) {
                clear_line();
            } else {
                copy_history_row((memory_line - d + kHistoryRows + 1) % kHistoryRows);
            }
            break;
        }
        case kKeyCursorLeft: cursor = std::max(cursor - 1, 0); break;
        case 0:
            // a NUL cannot be part of the line's text
            redraw = false;
            break;
        default: insert_key((char)key); break;
    }
    if (redraw) show_console_input_line(edit_line, cursor);
}
