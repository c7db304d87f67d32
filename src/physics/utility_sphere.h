// The utility sphere: its radius and centre, the sphere of the relaxation's sphere
// walls and of the sphere form of setting reciprocal masses.
#pragma once

#include "model/vector.h"

inline double utility_sphere_radius = 6.0;
inline Point utility_sphere_centre{};

inline void set_utility_sphere_radius(double radius) { utility_sphere_radius = radius; }
// Moves the utility sphere to a new centre.
inline void move_utility_sphere(const Point& centre) { utility_sphere_centre = centre; }
