// The Gauss double integral over the polygon of the current link: the space writhe
// (signed sum over the pairs of non-adjacent edges) and the average crossing number
// (sum of the absolute values), by the exact solid angle of each pair of edges, by the
// one-point midpoint rule, or by the midpoint rule on edges split into equal pieces.
// Also the command `acn` and its placeholder sibling `clacn`.
#pragma once

#include "model/vector.h"

namespace physics {
// The two sums every computation clears, fills pair by pair and divides by 2 pi at its
// end: writhe_sum holds the last writhe afterwards, gauss_abs_sum the last ACN.
extern double writhe_sum;
extern double gauss_abs_sum;
}  // namespace physics

// Exact rule over all pairs: the ACN (writhe_sum holds the writhe).
double compute_acn_exact();
double compute_writhe_exact();
void compute_acn_and_writhe(double& acn, double& writhe);
// The same sums pair by pair through gauss_pair_solid_angle, in the order of the edge-
// pair iterator: the reference the fast kernel is checked against.
void compute_acn_and_writhe_by_pairs(double& acn, double& writhe);
// Midpoint rule over all pairs: the ACN of that rule (writhe_sum set).
double compute_writhe_midpoint();
// The rule on edges split into n equal pieces (1..16; otherwise "!Bad value for number
// of splits." and 0 with nothing summed), over all pairs or only over pairs of edges in
// different components.
double compute_writhe_subdivided(int n);
double compute_writhe_subdivided_pairs(int n);
// Prints "%d, %d: %f\n" for every pair of components i < j with their Gauss linking
// integral; nothing with fewer than two components.
void compute_pairwise_writhe_table();
// Replaces the current link by a small random link in a ball of radius 6 whose position
// is safe.
void make_random_test_link();

// The exact solid angle of the pair of edges p1-p2 and p3-p4: false when it is not a
// number (a degenerate pair, which counts nothing); else the angle and the sign of
// ((p4 - p3) x (p2 - p1)) . (p3 - p1) (+1, -1 or 0).
bool gauss_pair_solid_angle(const Point& p1, const Point& p2, const Point& p3, const Point& p4, double& omega,
                            int& sign);

// Edge arrays of the fast kernel: start and end coordinates of each edge, one array per
// coordinate.
struct GaussEdgeArrays {
    const double *x1, *y1, *z1, *x2, *y2, *z2;
};
// Adds the solid angles of edge i against the edges begin .. end - 1 to *abs_sum and,
// signed, to *signed_sum. A pair whose four dot products do not all lie in [-1, 1]
// counts nothing.
void gauss_exact_row(const GaussEdgeArrays& edges, int i, int begin, int end, double* abs_sum,
                     double* signed_sum);

void register_writhe_commands();
