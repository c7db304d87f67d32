// Local Monte Carlo moves on a lattice knot: +2 (insert two edges), 0 (flip a corner)
// and -2 (remove two edges), and the pivot of a sub-walk. Each step function makes one
// attempt on a uniformly drawn movable edge and either performs a move (true) or leaves
// the knot exactly as it was (false). Every random draw is one step of the program's
// generator, in a fixed order per method, so a seeded run repeats move for move.
#pragma once

#include "lattice/lattice_knot.h"

namespace lattice {

// The symmetry applied by the last pivot, and the successful pivots of the whole run.
extern int rtemp[6];
extern long long pivot_success_count;

// Method codes as the front end stores them.
enum LatticeMethod : int {
    kMethodBFACF = 1,
    kMethodKJC = 2,
    kMethodMove0 = 4,
    kMethodBFACFq = 8,
    kMethodBFACFx = 16,
    kMethodPivot = 32
};

// Draws after which a pivot's search for an edge pair on one lattice line gives up.
constexpr int kPivotPairDraws = 1000;

// Installs the three move probabilities and the five cumulative thresholds.
void set_component_probabilities(_comp& component, double p_minus2, double p_zero, double p_plus2);
// The probabilities of fugacity z: p(+2) = z^2 / (1 + 3 z^2), p(0) = (1 + z^2) / (2 (1 + 3 z^2)),
// p(-2) = 1 / (1 + 3 z^2); sets component.z too.
void set_component_fugacity(_comp& component, double z);
// The same for every component of the knot.
void set_knot_fugacity(CubicLatticeKnot& knot, double z);

// The rows of the length-dependent probabilities (q_table_size = S; rows 4 .. S-1 from
// the weight w(m) = m^(q-1)); verbose prints a line on standard output.
void init_q_probs(CubicLatticeKnot& knot, int size, bool verbose, double z, double q);
// The per-edge marks of the marked-edge method: every edge of the knot marked.
bool init_plattice(CubicLatticeKnot& knot);
void set_plattice(CubicLatticeKnot& knot, const _edge* edge, unsigned char value);
bool plattice_occupied(const CubicLatticeKnot& knot, const IntPoint& site, int direction);

// True (refuse) when old_energy < new_energy and a uniform draw exceeds
// exp(old_energy - new_energy).
bool reject_via_energy(double old_energy, double new_energy);
// Called when the energy switch is turned on; there is nothing to prepare.
void bfacf_initialize_expd();

// ---- move kernels
bool try_plus2_move(CubicLatticeKnot& knot, _comp& component, _edge* edge, const IntPoint& unit, int d);
bool try_plus2_random(CubicLatticeKnot& knot, _comp& component, _edge* edge);
bool perform_plus2_move_alt(CubicLatticeKnot& knot, _comp& component, _edge* edge);
bool perform_0_move(CubicLatticeKnot& knot, _edge* edge);
bool perform_minus2_move(CubicLatticeKnot& knot, _comp& component, _edge* edge);
bool try_plus2_move_x(CubicLatticeKnot& knot, _comp& component, _edge* edge, const IntPoint& unit, int d);
bool try_plus2_random_x(CubicLatticeKnot& knot, _comp& component, _edge* edge);
bool x_perform_plus2_move_alt(CubicLatticeKnot& knot, _comp& component, _edge* edge);
bool x_perform_0_move(CubicLatticeKnot& knot, _edge* edge);
bool x_perform_minus2_move(CubicLatticeKnot& knot, _comp& component, _edge* edge);
bool perform_crankshaft(CubicLatticeKnot& knot, _comp& component, _edge* edge);

// True when A and B do not lie on one lattice line at distance 4 or more; otherwise
// false with the direction of A's start - B's start in *axis.
bool bad_pivot_choice(int* axis, const _edge* a, const _edge* b);
// Sets the sites of the starts of `from` and of every edge after it up to `to`.
void set_sub_path(CubicLatticeKnot& knot, _edge* from, _edge* to, unsigned char value);

// ---- step functions: one attempt each
bool perform_move(CubicLatticeKnot& knot);
bool perform_move_kjc(CubicLatticeKnot& knot);
bool perform_move_move0_only(CubicLatticeKnot& knot);
bool perform_move_q(CubicLatticeKnot& knot);
bool x_perform_move(CubicLatticeKnot& knot);
// Fails after kPivotPairDraws pair draws without a pair, on an open component, and when
// the pivoted walk would leave the sites 2 .. size-2, run into a taken site or carry a
// frozen edge. Every tenth success recentres the knot when recentring is allowed.
bool perform_move_pivot(CubicLatticeKnot& knot);

// The step function of a method code (BFACF for an unknown code).
using LatticeStep = bool (*)(CubicLatticeKnot&);
LatticeStep lattice_step_for_method(int method);

}  // namespace lattice
