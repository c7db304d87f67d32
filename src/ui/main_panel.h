// The MAIN control-panel page: catalogue and zoo buttons, what the view shows and how
// the link is drawn, the row of buttons every page carries (undo, reset, help, exit,
// history back and forward), the texture-transform sliders of the BROKEN page, and the
// dispatcher most panel buttons send their action codes to.
#pragma once

// Builds the main page (and before it the tab strip) once; the page table's enter hook
// calls it before every page entry.
void build_main_panel();
// Forgets that the page was built and the dispatcher's memory (for tests of a fresh
// panel; the objects made stay in the list).
void forget_main_panel();

// The dispatcher: saves `aftwist` around the action, then remembers the code as the
// last action, runs the dirt check and redraws the view when `dirty` is set.
void main_panel_action(int code);
// Drawing-function sets by code: 0 "normal", 1 "spectrum", 2 "flat", 7 "hflat".
void drawing_style_action(int code);
// Keeps the drawing-mode bits consistent after a click on the mode radio.
void drawing_mode_radio_changed(int old_mode, int* mode);
// The ncur/nseg sliders' callback: ncurve below 2 becomes 1, nsegments stays at most
// max_nseg and below 3 becomes 2.
void tube_resolution_slider_changed();

// The first number the next "Torus" click shows (1 until a click).
int torus_zoo_start();

// What the page needs of the layers above ui, filled by their owners at start-up; a null
// slot makes its button do nothing.
struct MainPanelServices {
    // The `www` worker: the kind ("file") and a path taken as one argument.
    void (*open_url)(const char* first, const char* second) = nullptr;
    // Steps of the navigation history.
    void (*history_back)() = nullptr;
    void (*history_forward)() = nullptr;
    // The four-dimensional page: the spin worker with blank angle words, the spin
    // animation's toggle, the angles to 0 with the surface rebuilt, the increments to 0.
    void (*spin_4d)() = nullptr;
    void (*toggle_4d_spin_animation)() = nullptr;
    void (*reset_4d_angles)() = nullptr;
    void (*zero_4d_increments)() = nullptr;
};
namespace ui {
extern MainPanelServices main_panel_services;
}  // namespace ui
