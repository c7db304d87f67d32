// Writing the view window's record from a mode that does its own reshape.
#pragma once

// Stores the size in the view window's record (the mode's projection is its own).
void record_view_window_size(int width, int height);
