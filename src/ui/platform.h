// The thin layer between the windows code and GLUT.
//
// Every call is a quiet no-op until GLUT has been initialised (without graphics, and
// in the unit tests), so the console, the line editor and the key handlers run
// without a display through the same callback functions that GLUT calls.
#pragma once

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

// ---------------------------------------------------------------------------
// Test doubles. Without GLUT the layer answers from these, so tests drive the
// callbacks with chosen modifiers and a clock they step themselves.

// The modifier bits platform_modifiers reports while GLUT is not initialised.
void platform_fake_modifiers(int bits);
// Seconds on the program clock, or on the clock installed here (null restores the
// program clock). Double clicks and other short intervals are timed with it.
double platform_clock_seconds();
void platform_fake_clock(double (*clock)());
