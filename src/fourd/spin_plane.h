// The spin plane through two axis beads and the twist preview of `tscheck`. The frame
// itself and draw_spin_plane are in fourd/spun_surface.h.
#pragma once

#include <optional>

#include "model/vector.h"

// A bead number as `splane` takes it: a negative b is first raised by
// (1 - b / count) count (integer division), then taken modulo the bead count (0 for
// no beads).
int reduce_spin_plane_bead(int b, int count);

// `splane B1 B2 [ANGLE]`: the axis beads (equal ones are separated by 2), the plane's
// turn `4dspangle` when given, the "spin" show bit on; a new pair asks for a respin.
// Without graphics the frame is computed at once. Without a choice the pair and angle
// are printed. A link without beads reports "!no beads" and nothing changes.
struct SpinPlaneChoice {
    int first, second;
    std::optional<double> angle;
};
void set_spin_plane(std::optional<SpinPlaneChoice> choice);

// The frame for the pictures: false while the plane has not been computed.
bool spin_plane_geometry_4d(Point* centre, Point* normal, Point* axis);

// `tscheck [SECONDS]` (graphics only): the stretch tsba .. tsbb - 1 turned about the
// twist axis through one period (2 s unless SECONDS is positive), then put back. The
// idle callback in force before is installed again at the end.
void twist_spin_check(std::optional<double> seconds);
// One step of the preview (the idle callback while it runs).
void twist_spin_check_idle_func();
bool twist_preview_running();
