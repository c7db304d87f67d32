// Space warps: maps of space applied to every bead in place, from rolling a strip into a
// ring to carrying the space around the z axis along an installed warping link (a
// ribbon of two components, sides A and B).
#pragma once

#include <vector>

#include "core/commands.h"
#include "model/vector.h"

// How `warp along` builds its frames.
enum class WarpKind { conformal = 0, boundary = 1, bbconformal = 2 };

namespace construct {

// The warping link: sides A and B (n points each), the path length of their middle line.
extern std::vector<Point> warp_side_a;
extern std::vector<Point> warp_side_b;
extern double warp_path_length;
extern WarpKind warp_kind;

}  // namespace construct

// "conformal", "boundary", "bbconformal".
const char* warp_kind_name(WarpKind kind);
void set_warp_kind(WarpKind kind);

// Winds x once around the y axis on a circle of circumference P = (max x - min x) + gap;
// z becomes the distance from that circle. False (nothing moved, after a report) when P
// is 0 or not a number.
bool roll_link_into_ring(double gap);
// Installs the link (two components of as many beads) as the warping link.
bool install_warping_link();
// Carries the link along the warping link; every refusal moves no bead.
bool warp_along_path();
// The annulus map: radii below r1 scaled by s1 / r1, r1..r2 onto s1..s2, beyond shifted.
bool warp_annulus_to_annulus(double r1, double r2, double s1, double s2);
// The rectangle (x0, y0)-(x1, y1) onto an annulus of radius r0 with the radial factor.
void warp_rectangle_to_annulus(double x0, double y0, double x1, double y1, double r0, double factor);
// The Lorenz lobe map with its eight numbers.
void warp_lorenz(const double (&v)[8]);
// Smallest and largest bead distance from the z axis (0, 0 without beads).
void link_radial_range(double& rmin, double& rmax);

DECLARE_COMMAND_HANDLER(warp_command);
