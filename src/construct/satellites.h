// Satellites: `double' (two parallel copies), `cable' (one curve twice around) and
// `companion' (a band closed with a clasp), built from points sampled on the tube that
// the knot drawing wraps around each component.
#pragma once

#include "model/vector.h"

namespace construct {

// The sampler of the "companion" drawing set, reset before each drawing it samples.
struct SatelliteSampler {
    int quarter = 3;       // quads between two samples of a ring
    int skip_length = 24;  // quads skipped after each sampled ring
    bool skipping = false;
    int skipped = 0;
    int ring_counter = 0;
    bool alternate = true;  // the next sample goes to the side lines
    bool flip = false;      // the next side sample goes to side B
    int pair_count = 0;
    int count_a = 0;
    int count_b = 0;
    Point clasp[20] = {};
    int table_count = 0;
};
extern SatelliteSampler satellite_sampler;

}  // namespace construct

// The end-of-quads hook of the "companion" set: samples the quad's first corner.
void satellite_sampling_hook();
// Resets the sampler for a tube of nsegments sides and ncurve rings per bead segment.
void reset_satellite_sampler(int nsegments, int ncurve);

enum class SatelliteKind { companion, double_copy, cable };
// `cable', `companion', `double': radius used when given (has_radius).
void make_satellite(SatelliteKind kind, bool has_radius, double radius);

void register_satellite_commands();
