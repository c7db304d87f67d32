// The control panel, as the rest of the program sees it.
#pragma once

// The control-panel memo is written at exit while this is set.
extern int panel_memo_enabled;
// Set when the idle loop redraws the control panel.
extern unsigned char idle_draws_control_panel;
// Draws the control panel window at once (with graphics, when it is open).
void draw_control_panel();
// When the panel is active, brings every slider up to its bound value and redraws the
// panel window.
void redraw_control_panel();
