// The view window's frame: the redraw check, the frame clearing and buffering
// settings, and the display callback.
#pragma once

// GL clear bits used at the start of each frame (colour 0x4000, depth 0x100).
extern unsigned int frame_clear_mask;
// 1: frames are drawn into the back buffer and end with a swap; 0: front buffer and a flush.
extern int double_buffered;

// Sets the initial OpenGL state of the view window (current when called).
void init_graphics();
// Compares the drawing settings with the copy taken at the last check; when any
// differs sets `dirty` and takes a new copy. Returns `dirty`.
int check_for_dirt();
// Chooses the buffers cleared each frame: by letters (c or f colour, d or z depth,
// n none) when the word begins with a letter, else by kind (0 both, 1 depth,
// 2 colour, 3 none).
void set_frame_clear_mask(int kind, const char* letters, int count, int quiet);
void set_double_buffering(int on);
void select_drawing_function(const char* name);
void install_default_drawing_hooks();
// glClearColor from a packed 0xAABBGGRR colour, only when it differs from the last one.
void set_clear_colour_cached(unsigned int packed);
// The view window's display callback: draws one frame.
void display_view_window();
