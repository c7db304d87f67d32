// The utility sphere, as the rest of the program sees it: its radius and centre
// (also the sphere of the relaxation's sphere walls).
#pragma once

#include "model/vector.h"

inline double utility_sphere_radius = 6.0;
inline Point utility_sphere_centre{};
