// The window table and the opening of windows.
#pragma once

// One window of the program; an id of 10221022 means the window is not open.
struct WindowRecord {
    int id = 10221022;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int saved_width = 0, saved_height = 0;
    double units_per_pixel = 0;
    int open = 0;
    int reserved = 0;
    double ortho_min_x = 0, ortho_min_y = 0, ortho_max_x = 0, ortho_max_y = 0;
    char name[32] = "";
};

constexpr int kWindowCount = 10;
constexpr int kWindowNotOpen = 10221022;
extern WindowRecord window_table[kWindowCount];

// Gives every record its start-up state: not open, named "Window #N".
void init_window_table();
// Computes the logical screen size and opens the view window with its callbacks.
void open_view_window(int option);
// With graphics, posts a redisplay of that window when it is open.
void post_window_redisplay(int index);
