// The trough cross-section: the outline of a sheet that the per-component drawer sweeps
// along components drawn with the letter x. The `trough` command installs it from the
// current link.
#pragma once

#include <vector>

#include "model/vector.h"

namespace render {
// Bead positions of the link at installation scaled by 0.1 (x and y used), and whether
// component 0 was open then.
extern std::vector<Point> trough_points;
extern int trough_point_count;
extern bool trough_section_open;
}  // namespace render

// The whole link (3 to 1000 beads) becomes the trough section; other counts report
// "!bad value of `%d' for number of beads" and keep the old one.
void install_trough_section();

void register_trough_commands();
