/*
 * Turns special keys, view window keys and key bindings into line editing, command lines or window
 * changes. A special key is offered to the scripting hook first; if not consumed, it becomes a
 * function-key press, a code for the line editor or a command, followed by a check for dirt. The
 * view window's plain keys go to the editing keys until bindkey installs a pair of callbacks that
 * run stored lines on release. The full-screen toggle saves the window's geometry on the way in
 * and puts it back on the way out.
 */
#include "ui/keyboard.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "render/frame.h"
#include "ui/edit.h"
#include "ui/function_keys.h"
#include "ui/input_hooks.h"
#include "ui/line_editor.h"
#include "ui/platform.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
unsigned char view_fullscreen = 0;
}  // namespace ui

// GLUT special-key codes.
enum : int {
    kKeyF1 = 1,
    kKeyF12 = 12,
    kKeyLeft = 100,
    kKeyUp = 101,
    kKeyRight = 102,
    kKeyDown = 103,
    kKeyPageUp = 104,
    kKeyPageDown = 105,
    kKeyHome = 106,
    kKeyEnd = 107,
    kKeyInsert = 108,
};

const char* special_key_name(int key) {
    static const char* const function_names[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                 "F7", "F8", "F9", "F10", "F11", "F12"};
    // Codes start at 1 and the table at 0, so key 12 reads entry 11, "F12".
    if (key >= kKeyF1 && key <= kKeyF12) return function_names[key - kKeyF1];
    switch (key) {
        case kKeyLeft: return "left";
        case kKeyUp: return "up";
        case kKeyRight: return "right";
        case kKeyDown: return "down";
        case kKeyHome: return "home";
        // Page Up, Page Down, End and Insert also end here, so the hook can tell them apart only
        // by the key code.
        default: return "other";
    }
}

static void make_view_window_current() {
    if (window_table[kViewWindow].open) platform_set_current_window(window_table[kViewWindow].id);
}

// Set by the first End key, which restores the standard layout; later End keys toggle
// full screen.
static unsigned char layout_restored = 0;

void special_key_input(int key, int x, int y) {
    const int modifiers = platform_modifiers();
    // A consumed key also skips the dirt check and the redisplay at the end.
    if (special_key_hook && special_key_hook(special_key_name(key), key, x, y)) return;
    if (key >= kKeyF1 && key <= kKeyF12) {
        press_function_key(modifiers & kModifierShift, modifiers & kModifierControl, key - kKeyF1);
    } else {
        switch (key) {
            // The arrows are translated to the line editor's own codes, so they edit the command
            // line even when pressed in the view window.
            case kKeyLeft: command_window_keyboard(kKeyCursorLeft, x, y); break;
            case kKeyUp: command_window_keyboard(kKeyRecallOlder, x, y); break;
            case kKeyRight: command_window_keyboard(kKeyCursorRight, x, y); break;
            case kKeyDown: command_window_keyboard(kKeyRecallNewer, x, y); break;
            case kKeyPageUp:
                if (core::split_stereo_option) {
                    execute_command_string("txt subw toggle");
                    execute_command_string("accbuff clear");
                }
                break;
            case kKeyPageDown:
            case kKeyInsert:
                if (core::split_stereo_option) {
                    execute_command_string("reset all");
                    execute_command_string("txt subw on");
                }
                break;
            case kKeyHome:
                prm::trx = prm::try_ = prm::trz = 0;
                execute_command_string("rotate identity");
                break;
            case kKeyEnd:
                if (!layout_restored) {
                    restore_standard_view_layout();
                    layout_restored = 1;
                } else {
                    execute_command_string("full");
                }
                break;
            default: return;
        }
    }
    check_for_dirt();
    // The key may have come in through another window, which would otherwise still be the current
    // one.
    make_view_window_current();
    if (prm::dirty) post_window_redisplay(kViewWindow);
}

// Escape leaves through the command window; every other key goes to the editing keys,
// which offer it to the scripting engine first.
void view_window_key_down(unsigned char key, int x, int y) {
    if (key == 27) {
        command_window_keyboard(key, x, y);
        return;
    }
    edit_keyboard(key, 1, x, y);
}

void view_window_key_up(unsigned char key, int x, int y) {
    // Escape already acted on the press; its release must not reach the editing keys.
    if (key == 27) return;
    edit_keyboard(key, 0, x, y);
}

void restore_standard_view_layout() {
    for (int slot = kWindowCount - 1; slot >= 0; slot--) post_window_redisplay(slot);
    // Width, height, x, y: the same order as the saved geometry in toggle_fullscreen.
    const int home[] = {827, 827, 5, 5};
    resize_window(kViewWindow, "nop", home);
}

// ---------------------------------------------------------------------------
// Key bindings

constexpr int kBindableKeys = 128;
// Present from the first bindkey on; it stays for the rest of the run.
static bool binding_table_present = false;
// Kept apart from the stored line because a key can be bound to an empty one, so the text cannot
// tell whether it is bound.
static bool key_bound[kBindableKeys];
static StoredLine key_binding[kBindableKeys];

// Swallows the press, so that a key does not act through the editing keys before its binding runs
// on release.
static void ignore_key_down(unsigned char, int, int) {}

void bound_key_up(unsigned char key, int x, int y) {
    // Handled on release here, because ignore_key_down drops the press.
    if (key == 27) {
        command_window_keyboard(key, x, y);
        return;
    }
    // A key byte can be as high as 255, while the tables have 128 entries.
    if (key >= kBindableKeys || !binding_table_present) return;
    if (key_bound[key]) run_stored_line(key_binding[key]);
    platform_post_current_redisplay();
}

void bind_key_or_list_bindings(const char* key_word, const char* command) {
    if (!core::graphics_on) return;
    // the character as a byte: characters of 128 and more are never bound
    const unsigned char key = key_word ? (unsigned char)key_word[0] : 0;
    // The install below names no window and works on the current one, so this has to come first.
    make_view_window_current();
    WindowCallbacks callbacks;
    callbacks.keyboard = ignore_key_down;
    callbacks.keyboard_up = bound_key_up;
    platform_install_callbacks(callbacks);
    binding_table_present = true;
    if (key_word) {
        // The callbacks are already switched at this point, even for a rejected key. A character
        // whose first byte is 195, as in UTF-8 text, is ignored here.
        if (key == 0 || key >= kBindableKeys) return;
        key_bound[key] = true;
        // A later binding of the same key replaces the earlier one.
        key_binding[key] = store_command_line(command ? command : "");
        return;
    }
    for (int c = 0; c < kBindableKeys; c++) {
        if (!key_bound[c]) continue;
        std::string line(1, (char)c);
        line += " --> " + key_binding[c].text + "\n";
        print_output_string(line);
    }
}

// ---------------------------------------------------------------------------
// Full screen

static unsigned char report_fullscreen = 0;
static WindowGeometry saved_view_geometry;

void toggle_fullscreen(const char* word) {
    if (!core::graphics_on) return;
    if (word && std::strcmp(word, "d") == 0) {
        // Nothing turns this off again; the report stays on for the rest of the run.
        report_fullscreen = 1;
        return;
    }
    make_view_window_current();
    if (view_fullscreen) {
        const WindowGeometry& g = saved_view_geometry;
        // Full screen is left first, so that the saved size and position are applied to an
        // ordinary window.
        platform_leave_full_screen();
        const int saved[] = {g.width, g.height, g.x, g.y};
        resize_window(kViewWindow, "nop", saved);
        if (view_resize_hook) view_resize_hook(g.width, g.height);
    } else {
        // Must be read before entering full screen, or the way back would restore the full-screen
        // size.
        saved_view_geometry = platform_window_geometry();
        platform_enter_full_screen();
    }
    view_fullscreen = !view_fullscreen;
    if (report_fullscreen)
        print_output_string(view_fullscreen ? "fullscreen is on\n" : "fullscreen is off\n");
}

COMMAND_HANDLER(bindkey_command) {
    bind_key_or_list_bindings(nargs >= 1 ? args.word(1) : nullptr, args.word(2));
}

// Without a word the empty string is passed, which toggles just as null would.
COMMAND_HANDLER(fullscreen_command) { toggle_fullscreen(nargs >= 1 ? words[1] : ""); }

void register_keyboard_commands() {
    register_command("fullscreen,full", fullscreen_command);
    register_command("bindkey,bind", bindkey_command);
}
