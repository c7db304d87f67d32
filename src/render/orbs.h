// Orbs: every bead's glow cycle (fade in, hold bright, fade out, hold dark) with its own
// timing and two colours, which the `Orb` shader style shows; and `orbit`, two beads
// circling the origin from the program clock.
#pragma once

#include <vector>

#include "core/commands.h"
#include "model/vector.h"

// One bead's cycle, in seconds: in, hi, out, lo follow each other; cycle is their sum;
// age shifts the bead's phase.
struct OrbRecord {
    double hi = 3.0;
    double lo = 5.0;
    double in = 0.3;
    double out = 1.02;
    double cycle = 9.32;
    double age = 0.0;
    Point high_colour{1, 1, 1};
    Point low_colour{0, 0, 0};
};

namespace render {
// One record per bead slot; orb_count records, made at orb_start_time (program clock).
extern std::vector<OrbRecord> orb_records;
extern int orb_count;
extern double orb_start_time;
// Stored by `orb size` (0.07, 0.035, 50.0).
extern double orb_size[3];
}  // namespace render

// The orbit settings: radius and period of the two bodies, the radius scale, the
// seconds per cycle of the second body, and the clock at `orbit set`.
struct OrbitSettings {
    double RV = 0, TV = 0, RE = 0, TE = 0, SR = 0, ST = 0;
    double start_time = 0;
};
namespace render {
extern OrbitSettings orbit_settings;
}  // namespace render

// Makes the records when there are fewer than the bead capacity (every record at its
// defaults); returns the count.
int ensure_orb_records();
// The colour of bead I's orb at time NOW (program clock seconds).
Point orb_colour(int i, double now);

DECLARE_COMMAND_HANDLER(orb_command);
DECLARE_COMMAND_HANDLER(orbit_command);
