// The help window: the comment text of a script file in a window of its own, scrolled by
// dragging and closed with the "close window" button drawn inside it.
#pragma once

namespace ui {
// Set by `help popup FILE handoff`: special keys typed in the help window go to the
// command window (cleared by `reset`).
extern int help_popup_handoff;
}  // namespace ui

// Shows the captured lines of the file (found on the read path, then in the home) in the
// help window; false when the file cannot be opened. No window without lines or without
// graphics.
bool show_help_file(const char* path);
// The MAIN page's "help" button: the help file of the page shown, as cpanel_help.pxs
// names it.
void open_control_panel_help();
// Closes the help window when it is open.
void close_help_window();
// The help window is open.
bool help_window_open();
