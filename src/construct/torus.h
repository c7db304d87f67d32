// Circles and torus knots: the unknot and torus constructions, the exchangeable
// profile of the torus tube and the enumeration of torus knot types.
#pragma once

#include "core/commands.h"
#include "model/vector.h"

// The profile of the torus tube: a cosine-like and a sine-like function of one angle
// (radians). The Lissajous knots use the same pair.
using ProfileFunction = double (*)(double);
namespace construct {
extern ProfileFunction profile_cos;
extern ProfileFunction profile_sin;
}  // namespace construct

// 0 circle (cos, sin), 1 diamond (triangle waves), 2 square (square waves), 3 chirp;
// any other n reports "!unknown option `%d'" and keeps the current pair.
void select_torus_profile(int n);

// Largest index of the torus-knot enumeration that is looked up.
constexpr long long kMaxTorusKnotIndex = 1000000;
// The type of torus knot number n (n >= 2): the (n - 1)-th pair (p, q) with
// 2 <= p <= q in the order of the crossing number q (p - 1), then p, then q; n = 1
// gives (1, 1). False (with nothing written) for n < 1 or n above kMaxTorusKnotIndex.
bool torus_knot_type_by_index(long long n, long long& p, long long& q);

// One closed circle of nbeads beads: bead i is centre + radius (cos t u + sin t v)
// with t = 2 pi i / nbeads. The standard construction sequence (honours new) with an
// undo snapshot. Fewer than 3 beads: "!bad value for parameter"; a geometry that is not
// finite is refused too. True when the circle was made.
bool construct_unknot(int nbeads, const Point& u, const Point& v, const Point& centre, double radius);
// `unknot` [N [R [NX NY NZ]]] | N R X Y Z random | N R X Y Z NX NY NZ, and the same
// two forms with "grid" S K in place of X Y Z. True when the circle was made.
bool construct_unknot_from_arguments(const CommandArgs& args);

// The torus knot or link `torus` [P [Q [N [R [d [phi [rot]]]]]]] builds: a value not
// given takes its default (P random in 2..8, Q random in P..3P, N N-torus, R R-torus,
// d d-torus, phi phi-torus, rot rot-torus; phi and rot in degrees). A count of beads of
// 0 or less with no R given chooses the count from the type.
struct TorusKnotShape {
    std::optional<int> p, q, nbeads;
    std::optional<double> R, d, phi, rot;
    bool numbered = false;  // `torus number K`: q is K, the type the K-th of the enumeration
};
void construct_torus_knot(const TorusKnotShape& shape);
// Deletes every component and builds torus knot number n of the enumeration (n <= 0:
// a random type) with the automatic bead count; p and q get the type built. panic
// is left as it was.
void construct_torus_knot_by_index(int n, int& p, int& q);

// Back to the circular profile (the reset list).
void reset_torus_settings();
