// Principal axes of a run of beads: the inertia tensor of unit masses about a centre,
// diagonalised by the cyclic Jacobi method.
#pragma once

#include "model/vector.h"

// Eigenvalues d[0..n-1] and eigenvectors (columns of v, row-major n x n) of the real
// symmetric n x n matrix a (row-major; its upper triangle is destroyed), n <= 3. True
// on convergence within 50 sweeps.
bool jacobi_eigen(double* a, int n, double* d, double* v, int* rotations);
// The principal axes of beads first..last about centre: axis1 the unit axis of the
// largest moment, axis2 that of the middle one; returns largest / smallest moment.
// A failed eigen solution reports "!align failed for some reason", returns 1 and leaves
// both axes unwritten.
double align_bead_range(Point& axis1, Point& axis2, int first, int last, const Point& centre);
// align_bead_range over all beads about the origin.
double align_link(Point& axis1, Point& axis2);
