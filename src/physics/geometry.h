// Geometric measures of the current link: thickness, size and extent.
#pragma once

#include "model/vector.h"

namespace physics {
// The thickness search: every thickness measure clears it and then runs the pair test
// over its pairs. The test of edges A and B projects B's end beads on A's line and gives
// up when both lie beyond the same end of A; otherwise their segment distance, when it
// is below the best so far, becomes the best, with the edge starts (A, B) and the
// nearest points (on A, on B). Start values: 1e18, beads -1, points at the origin.
extern double thickness_best_distance;
extern int thickness_edge_first;
extern int thickness_edge_second;
extern Point thickness_near_first;
extern Point thickness_near_second;
}  // namespace physics
// Clears the search to its start values.
void clear_thickness_search();
// The one-way pair test of the edges starting at beads a and b.
void thickness_pair_test(int a, int b);

// Smallest distance between two non-adjacent edges of the link over all pairs, each
// pair tested both ways (1e18 when there is no such pair); the pair stays in the search.
double compute_absolute_thickness();
// The same with two or more components over the pairs between the last component and
// the others only, else over all pairs.
double compute_min_edge_distance();
// 1 / compute_absolute_thickness: the energy "ithickness".
double inverse_thickness();

// Radius of gyration of all beads about their centroid (0 without beads).
double compute_radius_of_gyration();
// Radius of gyration of component c: the root of the mean squared distance of its
// beads from their mean, which goes to *mean_square when given (0 for c out of range).
double component_radius_of_gyration(int c, double* mean_square = nullptr);
// component_radius_of_gyration of component 0 (0 without components).
double radius_of_gyration_first_component();
// Twice the largest distance of a bead from the mean of all beads (0 without beads).
double link_span_about_centroid();
// Component-wise largest and smallest coordinates over all beads (both the origin
// without beads).
void compute_link_bounding_box(Point& max_corner, Point& min_corner);
// The box of one component (maximum first); an index outside 0 .. component_count - 1
// leaves both corners untouched.
void compute_component_bounding_box(Point& max_out, Point& min_out, int component);
// Largest distance of a bead from the origin (0 without beads).
double max_bead_distance_from_origin();
// Largest and smallest distance sqrt(x^2 + y^2) of a bead from the z axis; returns the
// smallest (both 0 without beads).
double compute_axial_radius_range(double& max_out, double& min_out);
// Largest and smallest distance of a point of the link's edges from the origin (end
// beads and each edge's point nearest to the origin); returns the largest (both 0
// without edges).
double compute_bead_distance_range(double& max_out, double& min_out);
// The box of component c's beads and the largest distance of its beads from their
// mean; nothing is written for c out of range.
void compute_component_extent(Point& max_out, Point& min_out, double& radius, int c);
// The largest number of edges that cross one of 108 evenly spaced levels along the
// direction d (a unit vector). Every bead's scratch vector becomes its coordinates in
// the frame (p, q, d) of d. 0 without beads.
int max_level_crossings(const Point& d);

namespace physics {
// The angle statistics switches of `angle` (both off at start; the reset hook "angle"
// clears them): turning angles (180 minus the angle at the bead) and the one-line form.
extern bool angle_turning_mode;
extern bool angle_short_form;
}  // namespace physics
// Prints the smallest, largest and average angle of component c (every bead of a
// closed component, the inner beads of an open one) in the form the switches choose.
void component_angle_stats(int c);
// Edge-length statistics of component c: the ratio of the longest to the shortest
// edge, the average and the total length (returned; recorded under 'l' while data
// recording is on); with print set, one line of them. Nothing for c out of range.
double component_edge_length_stats(bool print, int c, double& ratio, double& average, double& total);
