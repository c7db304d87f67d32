// Extents, centroids and lengths of the current link.
#pragma once

#include "model/vector.h"

// The bounding box (max_corner, min_corner) and the mean position of all beads, and
// the largest distance of a bead from that mean, which is also returned. Everything 0
// without beads.
double compute_link_extent(Point& max_corner, Point& min_corner, Point& centroid, double& radius);
// The radius of compute_link_extent.
double link_extent_radius();
// The mean of the beads of component c; out is untouched for c out of range.
void compute_component_centroid(Point& out, int c);
// Sum of the edge lengths over all components (closing edges of closed components
// included).
double total_link_length();
