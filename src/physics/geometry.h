// Geometric measures of the current link: thickness, size and extent.
#pragma once

#include "model/vector.h"

// Smallest distance between two non-adjacent edges of the link (1e18 when there is
// no such pair); the pair is remembered in thickness_edge_first/second.
double compute_absolute_thickness();
// Smallest distance between non-adjacent edges: with two or more components only
// between the last component and the others, else over all pairs (1e18 when none).
double compute_min_edge_distance();
// Edge starts (bead indices) of the pair found by the last thickness measure.
extern int thickness_edge_first;
extern int thickness_edge_second;

// Radius of gyration of all beads about their centroid (0 without beads).
double compute_radius_of_gyration();
// Component-wise largest and smallest coordinates over all beads (both the origin
// without beads).
void compute_link_bounding_box(Point& max_corner, Point& min_corner);
// The box of one component (maximum first); an index outside 0 .. component_count - 1
// leaves both corners untouched.
void compute_component_bounding_box(Point& max_out, Point& min_out, int component);
// Largest distance of a bead from the origin (0 without beads).
double max_bead_distance_from_origin();
