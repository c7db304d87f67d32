// Knot energies, the energy command and the closest pair of non-adjacent segments.
//
// A segment is a bead and its successor: the bead loops below run over every bead, so
// the last bead of an open component stands for a segment back to its first bead. The
// edge loops (MD and its relatives) use the real edges only.
#pragma once

// An energy model: the energy of the current link.
using EnergyFunction = double (*)();
namespace physics {
// The model chosen by `energy` (MD at start); the energy condition of `until` calls it.
extern EnergyFunction current_energy_function;

// The format `energy` prints the value with: "E = %f" from start-up on (null before),
// replaced by `energy format` with a text of one real conversion.
extern char* energy_format;
}  // namespace physics
// True when a text may serve as the energy format: any text, "%%" and exactly one
// conversion of f, e or g with flags ("-+ #0"), a width and a precision of at most two
// digits each.
bool energy_format_is_valid(const char* text);

namespace physics {
// The coefficients k1 .. k4 of the combined models angMD and lengthMD (0 at start).
extern double energy_coefficients[4];
}  // namespace physics

// The MD energy: over all pairs of non-adjacent edges the sum of |e1| |e2| / d^2,
// d their distance.
double md_energy();
// E_MD minus the energy of a regular polygon with as many beads.
double md_normalised_energy();
// The reference MDnorm subtracts for n beads (0 below 4).
double md_reference_energy(int n);
// The MD sum over the bead pairs i < j with non-adjacent segments.
double md_energy_over_beads();
// E_MD over the pairs of edges in different components only.
double md_energy_between_components();
// close / (smallest distance of non-adjacent segments) x 100.
double shortest_distance_energy();
// The length of the diagonal of the link's bounding box.
double bounding_box_diagonal();
// The sum of symmetry_pair_force's value over the ordered pairs of distinct beads'
// segments; the traced form shows the pairs (5, 0) and (0, 5) in detail.
double symmetry_energy();
double symmetry_energy_traced();
// With exactly two components the largest distance from a segment of one to the
// nearest segment of the other; otherwise 0.
double maxmin_energy();
// E_a: over every edge the deviation of the angle at its end bead from `bangle`.
double angle_energy();
// Sets `bangle` to 180 and counts right angles: E_a / 90 rounded.
double turn_energy();
// E_L: over every bead the deviation of its segment's length from `spring-length`.
double length_energy();
// Total length / absolute thickness.
double length_over_thickness();
// (largest / smallest angle at a bead) x (longest / shortest segment), less 1, x 1000.
double eek_energy();
// The average crossing number.
double average_crossing_energy();
// Distance of the beads from the integer lattice and of the segment lengths from
// integers.
double cubic_energy();
// k1 E_a^2 + k2 E_MD^2 + k3 E_a + k4 E_MD and the same with E_L for E_a.
double angle_md_energy();
double length_md_energy();

// Smallest distance between non-adjacent segments over all bead pairs i < j (1e18
// when there is no such pair); the pair's beads go to closest_segment_first/second,
// which keep their values when there is none.
double find_closest_nonadjacent_segments();
namespace physics {
extern int closest_segment_first;
extern int closest_segment_second;
}  // namespace physics

// Registers `energy` and `distance,dist`.
void register_energy_commands();
