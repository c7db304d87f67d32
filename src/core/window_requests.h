// What the layers below the windows may ask of them: whether a window is open, its size,
// making it current for drawing and posting a redisplay. The window layer answers at
// start-up (install_window_service); until then, and without graphics, no window is open.
#pragma once

// Slots of the window table.
constexpr int kViewWindow = 0, kPanelWindow = 1, kCommandWindow = 2, kRootWindow = 3;

struct WindowService {
    bool (*is_open)(int slot) = nullptr;
    // Makes the window current for drawing; false when it is not open.
    bool (*make_current)(int slot) = nullptr;
    // With graphics, posts a redisplay of the window when it is open (the view window
    // also sets `dirty`).
    void (*post_redisplay)(int slot) = nullptr;
    void (*size)(int slot, int* width, int* height) = nullptr;
    // Width / height of the view window; 1.0 before its first reshape.
    double (*view_aspect)() = nullptr;
};
void install_window_service(const WindowService& service);

bool window_is_open(int slot);
bool make_window_current(int slot);
void request_window_redisplay(int slot);
// Width and height of the window; 0 x 0 when it is not open.
void get_window_size(int slot, int* width, int* height);
double view_window_aspect();
