// Commands that size, place, stack and report the program's windows: `resize`,
// `wlayout`, `winfo`, `wintest`, `push`, `pop`, `window push|pop`, `screen` and
// `cursor`. Each does nothing without graphics.
#pragma once

#include <string>

// The view-window size of `resize A:B [HEIGHT]` (width_given false: h is the height)
// or `resize WIDTH A:B` (width_given true: w is the width): false with the message
// reported when the values are absurd or the ratio uncomfortable. The aspect terms
// come back reduced.
bool aspect_ratio_size(const char* ratio, int w, int h, bool width_given, int* width, int* height, int* a,
                       int* b);
// `wlayout WORD`: the standard, right and left arrangements, fullscreen, compact,
// sstereo.
void apply_window_layout_preset(const char* word);
// `wintest`: every open window is set again to the geometry GLUT reports.
void reassert_window_geometries();
// `screen N`: moves the view window (and the others beside it) to that screen.
void move_to_screen(int index);
// Rebuilds the list of attached screens.
void refresh_screen_list();
// The `screen` listing: one line per screen.
std::string screen_list_text();

void register_window_arrangement_commands();
