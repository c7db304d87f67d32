// The scalar plot: an overlay of the last N values of one number fed once per frame.
#pragma once

#include <vector>

#include "model/vector.h"

namespace scenery {
// 1 while the plot is drawn over the view.
extern int plotting_data;
// Overlay pixels of the plot's origin ((25, 25) at start) and its vertical scale (1).
extern Point plot_origin;
extern double plot_scale;
// 1: the values are drawn as points; 0: as a line strip.
extern int plot_points_mode;
}  // namespace scenery

// The ring buffer (empty until `plot numvalues`), values pushed, and the index of the
// oldest value.
const std::vector<double>& plot_values();
long plot_pushed_count();
int plot_start_index();

// Replaces the buffer by n zeroed values; pushed and start 0.
void set_plot_value_count(int n);
// Stores |v| as the newest value (nothing without a buffer).
void push_plot_value(double v);
// The value drawn at x = i: buffer[(i + start) mod N].
double plot_value_at(int i);
// The plot off, pushed and start 0; the buffer stays (`reset` and `plot init`).
void plot_init();
// Draws the axes and the values (the overlay; nothing without graphics).
void plot_data();
