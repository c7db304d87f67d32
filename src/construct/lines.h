// Straight lines: open components of evenly spaced beads on a segment, with settings
// (bead-count range, direction, end points, trim) kept between calls.
#pragma once

#include "core/commands.h"
#include "model/vector.h"

namespace construct {
// The settings of `line`; reset_line_defaults puts them back.
extern int line_min_beads;    // 15
extern int line_max_beads;    // 15
extern Point line_direction;  // (0, 0, 1)
extern Point line_from;       // origin
extern Point line_to;         // origin
extern double line_trim;      // 0
}  // namespace construct

void reset_line_defaults();

// One open component of nbeads beads from start to end (bead i at start + i (end -
// start) / (nbeads - 1)). A non-zero trim first moves both ends towards each other by
// trim, in place. Refusals ("!line must have at least two beads", "!value of %f for
// trim too large", the room) change nothing and give false. Honours new.
bool construct_line(Point& start, Point& end, int nbeads, double trim);

// `line` number N | direction X Y Z | X1 Y1 Z1 X2 Y2 Z2 | X Y Z | (nothing) |
// OPTION ... (from X Y Z, to X Y Z, beads N [M], edges N [M], incr DX DY DZ, trim T)
DECLARE_COMMAND_HANDLER(line_command);
