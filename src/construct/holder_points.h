// The crossings at which `cut xings` opened the link, handed to whoever places tangle
// holders there (the tangle subsystem fills the slot at start-up).
#pragma once

#include <span>

#include "model/vector.h"

struct HolderPoint {
    Point position;    // the crossing in the projection plane (z = 0)
    double angle = 0;  // its label angle, radians
    int type = 0;      // the crossing's sign
};

namespace construct {
// Called by `cut xings` with the crossings it cut at; null: nobody listens.
extern void (*holder_points_slot)(std::span<const HolderPoint> points);
}  // namespace construct

void set_holder_points_slot(void (*slot)(std::span<const HolderPoint> points));
