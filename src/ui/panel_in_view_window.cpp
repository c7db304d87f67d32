#include "ui/panel_in_view_window.h"

// Placeholder bodies: the panel is not drawn inside the view window yet, so it takes
// no events.
void draw_panel_in_view_window(bool) {}
bool press_panel_in_view_window(int, int, int, int) { return false; }
void drag_panel_in_view_window(int, int) {}
