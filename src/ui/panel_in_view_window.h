// The control panel drawn inside the view window, over the scene (the switch is
// panel_in_view_window, core/runtime.h).
#pragma once

// Draws the panel; with own_projection it sets up and restores the window-pixel
// projection itself (the text overlay is off), else the overlay's is in force.
void draw_panel_in_view_window(bool own_projection);
// A view-window press or release (y from the top); true when the panel took it.
bool press_panel_in_view_window(int button, int state, int x, int y);
// Motion after a press the panel took.
void drag_panel_in_view_window(int x, int y);
