/*
 * Computes the angle at a bead from the dot product of the unit vectors to its neighbours; as the
 * neighbour arrays wrap, an open end uses the component's other end.
 */
#include "model/bead_angles.h"

#include <cmath>
#include <cstdio>

#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"

using namespace model;

namespace {
// Unit vector from a to b; a zero vector is left as it is.
Point unit_from_to(const Point& a, const Point& b) {
    Point d{b.x - a.x, b.y - a.y, b.z - a.z};
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0) d = Point{d.x / len, d.y / len, d.z / len};
    return d;
}
}  // namespace

double bead_edge_angle(int bead) {
    const Point& p = bead_positions[bead];
    const Point u = unit_from_to(p, bead_positions[bead_next[bead]]);
    const Point v = unit_from_to(p, bead_positions[bead_prev[bead]]);
    const double dot = u.x * v.x + u.y * v.y + u.z * v.z;
    double radians, degrees;
    // Rounding can carry the product just past 1 or -1, where acos gives NaN. A zero vector gives
    // 0, hence 90 degrees.
    if (dot <= -1.0) {
        radians = M_PI, degrees = 180.0;
    } else if (dot >= 1.0) {
        radians = 0.0, degrees = 0.0;
    } else {
        radians = std::acos(dot);
        degrees = radians * 180.0 / M_PI;
    }
    if (prm::Debug > 0) print_printf("angle at %d %f %f is %f\n", bead, dot, radians, degrees);
    return degrees;
}
