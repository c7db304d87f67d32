// A pairwise contact energy of a lattice polygon: every pair of vertices that are not
// neighbours along the chain adds A exp(-kappa d) / d at lattice distance d, and nu more
// when they are lattice neighbours.
#pragma once

#include <string>

#include "lattice/lattice_knot.h"

namespace lattice {

extern double energy_A, energy_kappa, energy_nu;
// A fourth setting that nothing reads.
extern double energy_spare;

// Each stores the setting and returns it.
double set_energy_A(double value);
double energy_set_kappa(double value);
double energy_set_nu(double value);
double set_energy_spare(double value);

// "A = %f, kappa = %f, nu = %f".
std::string energy_blurt_values();
// The energy of the closed polygon through the points; 0 for fewer than two.
double lattice_energy(const IntPoint* points, int count);
// "A = %f, kappa = %f, nu = %f, E = %f\n" for the knot's first component.
std::string energy_report(const CubicLatticeKnot& knot);

}  // namespace lattice
