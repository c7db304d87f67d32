// Knot energies and the closest pair of non-adjacent segments.
#pragma once

// An energy model: the energy of the current link.
using EnergyFunction = double (*)();
// The model chosen by `energy` (MD at start); the energy condition of `until` calls it.
extern EnergyFunction current_energy_function;

// The MD energy: over all pairs of non-adjacent edges the sum of |e1| |e2| / d^2,
// d their distance.
double md_energy();

// Smallest distance between non-adjacent edges of the whole link (1e18 when there is
// no such pair); the pair's edge starts go to closest_segment_first/second.
double find_closest_nonadjacent_segments();
extern int closest_segment_first;
extern int closest_segment_second;
