// Exact decisions about projected links, for views in which beads or strands coincide.
//
// Every coordinate is taken as the double it is. A decision is first made in floating
// point against an error bound and computed exactly (in rationals) only when it is too
// close to call, so a general view costs what it did.
//
// Degenerate views (two beads on one image point, a bead on another edge's image, three
// strands through one point, images overlapping along a line) are decided by a symbolic
// perturbation: as if the link were seen along (-e^3, -e, 1) for an infinitesimal e > 0,
// which maps a point (x, y) of depth h to (x + e^3 h, y + e h). That is a true parallel
// projection, so the diagram it gives is a diagram of the link; a quantity's sign is that
// of its first non-zero coefficient in e. Only points that are collinear in space stay
// undecided (the sign 0).
#pragma once

// Sign (-1, 0, 1) of the cross product (a1 - a0) x (b1 - b0) of the plane vectors.
int exact_cross_sign(double a0x, double a0y, double a1x, double a1y, double b0x, double b0y, double b1x,
                     double b1y);

// A point of a projected link: plane coordinates and depth.
struct DepthPoint {
    double x, y, h;
};

// Sign of (a1 - a0) x (b1 - b0) in the perturbed view: the plane sign, else that of the
// coefficient of e, (x, h) in place of (x, y), else that of e^3, (h, y).
int perturbed_cross_sign(const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                         const DepthPoint& b1);

// Edge a0-a1 crossed by the edges b0-b1 and c0-c1, whose images cross it in the perturbed
// view: -1 when the crossing with b comes first along a, 1 when that with c does, 0 when
// they cannot be told apart (strands collinear in space).
int compare_perturbed_crossings(const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                                const DepthPoint& b1, const DepthPoint& c0, const DepthPoint& c1);

// The position along a0-a1 (0 at a0) where b0-b1 crosses it in the perturbed view, for
// images that are parallel in the plane; the limit as e goes to 0.
double perturbed_crossing_fraction(const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                                   const DepthPoint& b1);
