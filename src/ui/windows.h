// The window table and the opening of windows.
#pragma once

#include <optional>
#include <span>

#include "core/window_requests.h"
#include "ui/platform.h"

// One window of the program; an id of 10221022 means the window is not open.
struct WindowRecord {
    int id = 10221022;
    int x = 0, y = 0;  // screen position, as last read from GLUT
    int width = 0, height = 0;
    // the area the scene is drawn into: the window size, half its width in side-by-side stereo
    int viewport_width = 0, viewport_height = 0;
    double units_per_pixel_x = 0, units_per_pixel_y = 0;
    int open = 0;
    int reserved = 0;
    // orthographic bounds of the window's drawing coordinates
    double ortho_min_x = 0, ortho_min_y = 0, ortho_max_x = 0, ortho_max_y = 0;
    char name[32] = "";
};

constexpr int kWindowCount = 10;
constexpr int kWindowNotOpen = 10221022;
// Results of find_window_by_name besides a slot: the three windows, and no such name.
constexpr int kAllWindows = 4005;
constexpr int kNoSuchWindow = 1022;
namespace ui {
extern WindowRecord window_table[kWindowCount];

// Decided when the view window opens: its base size (in root mode the side of the view
// sub-window), and the limits that place the control panel (x) and the command window
// (y) beside a separate view window.
extern int view_base_size;
extern int panel_x_limit;
extern int command_y_limit;
// Width / height of the view window; 1.0 before its first reshape.
extern double view_aspect_ratio;

// Cursor shapes of the view window: the normal one and the one shown while zooming.
extern int normal_cursor_shape;
extern int drag_cursor_shape;
// Set while the text objects have hidden the cursor after a spell without motion.
extern int view_cursor_hidden_by_txt;
}  // namespace ui

// Gives every record its start-up state: not open, named "Window #N".
void init_window_table();
// Computes the logical screen size and opens the view window with its callbacks
// (as a sub-window of one top-level window in root mode); fills record 0.
void open_view_window(int option);
// Opens the control panel and the command window when they are enabled, then queues
// the layout script of a known screen size.
void open_other_windows();
// Opens the command window (slot 2); printed text then goes to its console.
void open_command_window();
// With graphics, posts a redisplay of that window when it is open (0 also sets `dirty`).
void post_window_redisplay(int index);
// With graphics sets `dirty` and posts a redisplay of the view window; the two-argument
// form serves as a callback.
void post_view_redisplay();
void post_view_redisplay(int, int);
// Posts a redisplay of whatever window is current.
void post_redisplay();

// The callbacks GLUT gets for the view window and for the command window.
const WindowCallbacks& view_window_callbacks();
const WindowCallbacks& command_window_callbacks();
// The close callback of the windows: closing the view window (or the root window) ends
// the program; closing another window marks its record not open (printed text then goes
// to standard output again) and the program goes on.
void window_closed_by_user();

// The slot of a window name ("view", "arena", "cpanel", "panel", "command", "monitor"),
// kAllWindows for "all", kNoSuchWindow otherwise; unless quiet an unknown name prints
// the list of names.
int find_window_by_name(const char* name, int quiet);
// Sets the title of the named open window (of the three for "all").
void set_window_title_by_name(const char* name, const char* title);
// Stores every open window's GLUT size and position in its record.
void record_window_geometries();
// Writes the layout script of "resize" lines for the open windows: the preferences
// folder's default for this screen size, or the named file ("PXwinfo" without a name,
// ".pxs" appended unless present).
void save_window_layout(bool as_default, const char* name);
// Moves and resizes a window by the numbers given: one, a square w x w; two, w x h;
// three, w x h at (x, x); four (or more), w x h at (x, y); a size <= 0 keeps the current
// one. Slot -1 looks the name up. Nothing in root mode.
void resize_window(int slot, const char* name, std::span<const int> values);
// The rectangle of sub-window kind 0 (view), 1 (control panel) or 2 (command window)
// in the root window.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};
WindowRect root_window_layout_rect(int kind);

// The view window's reshape callback; (0, 0) takes the current window's size.
void reshape_view_window(int width, int height);
// Records the view window's size for the readers of its record, for an interaction
// mode whose own reshape replaces the view window's.
void store_view_window_size(int width, int height);
// Reshape callback of the root-mode top-level window: keeps the sub-windows tiled.
void reshape_root_window(int width, int height);
// The side of the square view sub-window in a root window of that width.
int root_view_size(int root_width);
// The height the command sub-window gets below the view in a root window.
constexpr int kRootCommandHeight = 126;
// The side of the view sub-window in a root window of that size: root_view_size, made
// smaller on a low root window so that the command sub-window fits below it.
int root_view_side(int root_width, int root_height);
// Mode 0 normal cursor, 1 hidden, 2 hidden also while dragging; no mode reapplies the
// last one.
void set_view_cursor(std::optional<int> mode);
