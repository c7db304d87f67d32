// Whether the command window and the control panel take part in the program; the
// exhibit mode takes both out for the rest of the run.
#pragma once

namespace ui {
// 1 while the command window is the console that takes the printed text.
extern int console_active;
// 1 while the command window is drawn.
extern int console_drawing_enabled;
// 1 while the control panel takes its commands and redraws.
extern int control_panel_active;
}  // namespace ui
