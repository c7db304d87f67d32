// The trough cross-section: a sheet swept along a component (drawing letter "x") has
// the shape of a knot installed with `trough xsect`, its bead positions scaled by 0.1
// and only x and y used.
#pragma once

#include <vector>

#include "model/vector.h"

// The installed section (empty until the first `trough xsect`) and whether it is open,
// taken from component 0 of the link it came from.
extern std::vector<Point> trough_points;
extern bool trough_section_open;
inline int trough_point_count() { return (int)trough_points.size(); }

// Replaces the section by the current link (3 to 1000 beads); a bad bead count is
// reported and the old section stays.
void install_trough_section();
