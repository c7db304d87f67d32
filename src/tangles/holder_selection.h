// Making tangle holders by clicking near four open ends (interaction mode 12), turning
// them with modifier clicks, and placing them at the crossings where `cut xings`
// opened the link.
#pragma once

#include <span>
#include <vector>

#include "construct/holder_points.h"

namespace tangles {
extern bool selecting_tangle_holders;
extern bool holder_clicks_quiet;
extern std::vector<HolderPoint> holder_points;
extern bool holder_points_set;
}  // namespace tangles

// Mode 12's mouse callback and the slot `cut xings` hands its crossings to.
void install_holder_selection();
void start_holder_selection();
void end_holder_selection();
void holder_selection_mouse(int button, int state, int x, int y);
// Keeps the bead among the four best when its squared pixel distance to (x, y) is not
// larger than the largest kept (among equal largest the lowest slot goes).
void keep_nearest_end(double x, double y, int* best_beads, int* best_distances, int bead);
// Orders the four beads counter-clockwise about their mean on the screen and makes the
// holder of them.
void create_holder_from_clicks(const int* beads);
void holders_by_simulated_clicks();
void holders_around_points();
void mark_holder_point(HolderPoint point);
// Copies the list, sorted by x (stably).
void set_holder_points(std::span<const HolderPoint> points);
// The four beads in counter-clockwise order of their window points about their mean.
void order_beads_by_screen_angle(int* beads, const Point* window_points);
