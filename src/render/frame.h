// The frame routine's settings and the drawing-function sets, as start-up sees them.
#pragma once

// Sets the initial OpenGL state of the view window.
void init_graphics();
// Compares the drawing settings with the copy taken at the last redraw; returns dirty.
int check_for_dirt();
void set_frame_clear_mask(int option, const char* letters, int count, int quiet);
void set_double_buffering(int on);
void select_drawing_function(const char* name);
void install_default_drawing_hooks();
// The view window's display callback.
void display_view_window();
