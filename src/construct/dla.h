// Diffusion-limited aggregation: random walkers stick to a cluster of straight
// segments when they come within the threshold of it, adding a segment from the nearest
// cluster point to the walker.
#pragma once

#include <unordered_map>
#include <vector>

#include "model/vector.h"

namespace construct {
// 1 while the DLA cluster is drawn in every frame.
extern char dla_visible;
}  // namespace construct
void draw_dla_cluster();

struct DlaSegment {
    Point start, end, mid;
};

namespace construct {

extern std::vector<DlaSegment> dla_segments;
extern std::vector<Point> dla_walkers;
extern double dla_radius;
extern double dla_threshold;
extern double dla_prefilter;  // (1.5 threshold) squared
extern double dla_step;
extern bool dla_2d;
extern bool dla_luxo;

}  // namespace construct

// init without messages: the reset hook.
void reset_dla();
void set_dla_threshold(double t);
void set_dla_step(double s);
void set_dla_2d(bool on);
// Adds a segment (the grid of midpoints and the radius follow).
void add_dla_segment(const Point& a, const Point& b);
void clear_dla_segments();
void set_dla_walkers(std::vector<Point> walkers);
// A batch of n rounds over every walker; with grid false the stick test walks the whole
// segment list (the same random draws and the same decisions, ties to the earlier
// segment).
void run_dla_batch(int n, bool grid = true);
// Walkers farther from the origin than the radius are thrown back.
void compact_dla_walkers();
