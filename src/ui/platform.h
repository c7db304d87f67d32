// The thin layer between the windows code and GLUT.
//
// Every call is a quiet no-op until GLUT has been initialised (without graphics, and
// in the unit tests), so the console, the line editor and the key handlers run
// without a display through the same callback functions that GLUT calls.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The callbacks of one window; null entries are left as they are.
struct WindowCallbacks {
    void (*display)() = nullptr;
    void (*reshape)(int width, int height) = nullptr;
    void (*keyboard)(unsigned char key, int x, int y) = nullptr;
    void (*keyboard_up)(unsigned char key, int x, int y) = nullptr;
    void (*special)(int key, int x, int y) = nullptr;
    void (*mouse)(int button, int state, int x, int y) = nullptr;
    // motion with a button held
    void (*motion)(int x, int y) = nullptr;
    // a close asked for by the window manager (the window is destroyed afterwards)
    void (*close)() = nullptr;
};

// Screen position and size of a window.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// Modifier bits of platform_modifiers.
constexpr int kModifierShift = 1, kModifierControl = 2, kModifierAlt = 4;

// True once GLUT is initialised: windows can be made and drawn.
bool platform_ready();

// Whether the display offers a visual for these GLUT display-mode bits; leaves the
// mode set for the next window.
bool platform_display_mode_possible(unsigned int mode);
void platform_set_display_mode(unsigned int mode);
// A top-level window, or a sub-window of the parent, created with the display mode
// set last; it becomes the current window. 0 when no window can be made.
int platform_create_window(const char* title, int x, int y, int width, int height);
int platform_create_sub_window(int parent, int x, int y, int width, int height);
// Installs the callbacks on the current window.
void platform_install_callbacks(const WindowCallbacks& callbacks);
// Destroys the window; its close callback runs first.
void platform_destroy_window(int id);
// A window-manager close destroys only that window and the program goes on (the
// window's close callback decides what else happens).
void platform_continue_after_window_close();
void platform_ignore_key_repeat(bool ignore);

// The current window's id (0 for none) and making a window current.
int platform_current_window();
void platform_set_current_window(int id);
// Position and size of the current window.
WindowGeometry platform_window_geometry();
// The size of the screen as the window system reports it (0 x 0 without a display).
void platform_screen_size(int* width, int* height);

void platform_post_redisplay(int id);
void platform_post_current_redisplay();
void platform_swap_buffers();
// These act on the current window.
void platform_set_title(const char* title);
void platform_move_window(int x, int y);
void platform_reshape_window(int width, int height);
// Raises the current window above the others.
void platform_raise_window();
void platform_enter_full_screen();
void platform_leave_full_screen();
void platform_set_cursor(int shape);
// Shift, control and alt bits of the key or mouse event being handled.
int platform_modifiers();

// Single callbacks of the current window; null removes that callback (the idle callback
// is the program's, not a window's).
void platform_set_idle_callback(void (*idle)());
// The idle callback installed last (null for none).
void (*platform_idle_callback())();
void platform_set_display_callback(void (*display)());
void platform_set_reshape_callback(void (*reshape)(int width, int height));
void platform_set_mouse_callback(void (*mouse)(int button, int state, int x, int y));
void platform_set_motion_callback(void (*motion)(int x, int y));
void platform_set_passive_motion_callback(void (*motion)(int x, int y));
void platform_set_keyboard_callback(void (*keyboard)(unsigned char key, int x, int y));
void platform_set_keyboard_up_callback(void (*keyboard_up)(unsigned char key, int x, int y));
void platform_set_special_callback(void (*special)(int key, int x, int y));
void platform_set_special_up_callback(void (*special_up)(int key, int x, int y));
// Lowers the current window behind the others.
void platform_lower_window();

// Pop-up menus: a new menu (current afterwards) whose choices call the callback with
// the entry's value; entries and submenus go to the current menu, which the right
// button of the current window then shows. 0 when no menu can be made.
int platform_create_menu(void (*callback)(int value));
void platform_set_menu(int id);
void platform_add_menu_entry(const char* label, int value);
void platform_add_sub_menu(const char* label, int menu);
void platform_attach_menu_to_right_button();
// Calls the function once, after that many milliseconds of the main loop (nothing
// without GLUT).
void platform_call_later(int milliseconds, void (*call)(int value), int value);

// A window system that exists only in memory, for the unit tests: while one is
// installed the calls above act on its windows instead of GLUT's (GLUT must not be
// initialised). Windows are made by adding them to `windows`.
struct FakeWindow {
    WindowGeometry geometry;
    void (*display)() = nullptr;
    void (*reshape)(int, int) = nullptr;
    void (*mouse)(int, int, int, int) = nullptr;
    void (*motion)(int, int) = nullptr;
    void (*passive_motion)(int, int) = nullptr;
    void (*keyboard)(unsigned char, int, int) = nullptr;
    void (*keyboard_up)(unsigned char, int, int) = nullptr;
    void (*special)(int, int, int) = nullptr;
    void (*special_up)(int, int, int) = nullptr;
    int cursor = -1;
    int redisplays = 0;
    int raised = 0, lowered = 0;  // stacking order stamps: the latest call has the highest
};
// A pop-up menu of the fake: its callback, its entries (label, value; a submenu has
// the value -(its menu id) - 100000) and the windows whose right button shows it.
struct FakeMenu {
    void (*callback)(int) = nullptr;
    std::vector<std::pair<std::string, int>> entries;
    std::vector<int> attached_to;
};
constexpr int kFakeSubMenuBase = 100000;
struct FakeWindowSystem {
    std::map<int, FakeWindow> windows;
    std::map<int, FakeMenu> menus;
    int current_menu = 0;
    int current = 0;
    int modifiers = 0;
    int screen_width = 1280, screen_height = 1024;
    void (*idle)() = nullptr;
    int stacking_clock = 0;
};
// Installs the fake (null goes back to GLUT).
void platform_use_fake(FakeWindowSystem* fake);

// ---------------------------------------------------------------------------
// A clock for the tests, so that they step the time of double clicks themselves.

// Seconds on the program clock, or on the clock installed here (null restores the
// program clock). Double clicks and other short intervals are timed with it.
double platform_clock_seconds();
void platform_fake_clock(double (*clock)());
