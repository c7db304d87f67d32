// The control panel drawn inside the view window, over the scene (the switch is
// panel_in_view_window, core/runtime.h): on a dark translucent backdrop, its objects
// used with the mouse, the panel moved with the middle button (or the left one on an
// empty spot) and zoomed with the right one.
#pragma once

#include <string>

constexpr int kPanelViewNoAction = 0, kPanelViewObject = 1, kPanelViewMove = 2, kPanelViewZoom = 3;

// What the press that started the current action saw.
struct PanelViewPress {
    double scale = 2.0;
    double offset[2] = {0, 0};
    double point[2] = {0, 0};  // panel units
    int x = 0, y = 0;          // window pixels, y from the top
};

namespace ui {
// Window pixels of the panel's lower left corner, and pixels per panel unit.
extern double panel_view_offset[2];
extern double panel_view_scale;
extern int panel_view_action;
extern PanelViewPress panel_view_press;
// Set once the panel has been drawn here (its pixel size is given then).
extern int panel_view_drawn_once;
// The script run 0.1 s after the first drawing while side-by-side stereo is on.
extern std::string split_stereo_panel_script;
// Draws the backdrop and the objects at that offset and scale (tests record the call);
// null: with GL.
extern void (*panel_view_gl)(double offset_x, double offset_y, double scale, double width, double height);
}  // namespace ui

// Draws the panel; with own_projection it sets up and restores the window-pixel
// projection itself (the text overlay is off), else the overlay's is in force.
void draw_panel_in_view_window(bool own_projection);
// A view-window press or release (y from the top); true when the panel took it.
bool press_panel_in_view_window(int button, int state, int x, int y);
// Motion after a press the panel took.
void drag_panel_in_view_window(int x, int y);
