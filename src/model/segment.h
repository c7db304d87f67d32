// Distances and intersection tests between straight segments of the link, and
// two small numeric helpers of the progress and construction loops.
//
// Segments are given by their end points; the 2-D routines use x and y only.
// Nothing here allocates; nothing checks for null outputs except where stated.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/parameter_table.h"  // prm::close
#include "model/vector.h"

// The point of segment a-b nearest to p, written to out; returns its distance to
// p. A segment with |b - a|^2 < 1e-7 counts as the point a.
double closest_point_on_segment(Point& out, const Point& p, const Point& a, const Point& b);
// The same distance without the point.
double point_segment_distance(const Point& p, const Point& a, const Point& b);

// The smallest distance between segments a0-a1 and b0-b1; pa and pb receive the
// nearest points (pa on a0-a1, pb on b0-b1). Exact for every configuration:
// crossing, skew, parallel, collinear (overlapping or not) and segments of zero
// length (a point). Where many pairs are nearest (parallel overlap) the pair
// through an end point is chosen, trying b0, b1, a0, a1 in this order. The
// outputs may be inputs too.
double segment_segment_distance(const Point& a0, const Point& a1, const Point& b0, const Point& b1, Point& pa,
                                Point& pb);
// The distance alone.
double segment_segment_distance(const Point& a0, const Point& a1, const Point& b0, const Point& b1);

// Value of the box prefilters for a pair that is surely farther apart than close.
inline constexpr double kFarSegmentDistance = 1000000;

// True when the bounding boxes of the two segments are farther apart than the
// parameter close along some axis (x, then y, then z).
inline bool segment_boxes_far(const Point& a0, const Point& a1, const Point& b0, const Point& b1) {
    // std::min/std::max compile to minsd/maxsd; a hand-written "swap if
    // larger" becomes a branch that segment directions make unpredictable
    const double c = prm::close;
    if (std::min(a0.x, a1.x) - std::max(b0.x, b1.x) > c || std::min(b0.x, b1.x) - std::max(a0.x, a1.x) > c)
        return true;
    if (std::min(a0.y, a1.y) - std::max(b0.y, b1.y) > c || std::min(b0.y, b1.y) - std::max(a0.y, a1.y) > c)
        return true;
    return std::min(a0.z, a1.z) - std::max(b0.z, b1.z) > c || std::min(b0.z, b1.z) - std::max(a0.z, a1.z) > c;
}

// 1000000 without touching pa and pb when the segments' bounding boxes are
// farther apart than close along some axis; otherwise segment_segment_distance.
inline double segment_distance_if_boxes_near(const Point& a0, const Point& a1, const Point& b0,
                                             const Point& b1, Point& pa, Point& pb) {
    if (segment_boxes_far(a0, a1, b0, b1)) return kFarSegmentDistance;
    return segment_segment_distance(a0, a1, b0, b1, pa, pb);
}

// The same, counting the calls, the rejections by each of the six box tests and
// the pairs passed on; every hundredth call prints the six rejection counts and
// the passed count ("%d %d %d %d %d %d %d\n").
double segment_distance_if_boxes_near_counted(const Point& a0, const Point& a1, const Point& b0,
                                              const Point& b1, Point& pa, Point& pb);
// The counters of the counted prefilter (calls, six rejection counts, passed) and
// their reset, for tests and statistics.
struct SegmentPrefilterCounts {
    long long calls = 0;
    long long rejected[6] = {};  // x: a above b, b above a; then y; then z
    long long passed = 0;
};
const SegmentPrefilterCounts& segment_prefilter_counts();
void reset_segment_prefilter_counts();

// Brute-force nearest points on an n x n parameter grid (the far end points are
// never sampled): pa := a0, pb := b0 to start; returns the best distance.
double segment_distance_by_sampling(const Point& a0, const Point& a1, const Point& b0, const Point& b1,
                                    Point& pa, Point& pb, int n);

// Nearest parameters (s along a, t along b, in length units) of the two segments
// a0 + s da (0 <= s <= la) and b0 + t db (0 <= t <= lb) of one plane (xy only),
// taken from the clamped end projections and end pairs; the interior solution is
// not considered. s and t are outputs only.
void closest_points_on_segments_2d(const Point& a0, const Point& da, const Point& b0, const Point& db,
                                   double& s, double& t, double la, double lb);

// 1 when the projections of a0-a1 and b0-b1 on the xy-plane cross; ta and tb (if
// not null) get the lengths along the 3-D segments from a0 and b0 to the
// crossing, hit (if not null) the point of a0-a1 above or below it. 0 for
// disjoint boxes, a zero-length segment or exactly parallel projections (tb may
// have been written then).
int segments_intersect_2d(const Point& a0, const Point& a1, const Point& b0, const Point& b1, Point* hit,
                          double* ta, double* tb);
// True when the plane segments a0-a1 and b0-b1 (two doubles each) intersect;
// touching and collinear overlap count.
bool segments_cross_2d(const double a0[2], const double a1[2], const double b0[2], const double b1[2]);
// m := (y2 - y1)/(x1 - x2), k := m x1 + y1: the line m x + y = k. No guard
// against x1 = x2 (infinities pass through).
void line_through_two_points_2d(double& m, double& k, double x1, double y1, double x2, double y2);

// Euclid's algorithm with the truncating remainder: the sign follows the inputs
// ((4, -6) gives -2, (a, 0) gives a).
int32_t greatest_common_divisor(int32_t a, int32_t b);
// "- %.0f%% \t" with part / whole * 100 when whole > 0; else nothing.
void print_percentage(double part, double whole);
