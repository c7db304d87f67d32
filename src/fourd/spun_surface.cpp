#include "fourd/spun_surface.h"

#include <cstdio>

#include "fourd/fourd_panel.h"

using namespace fourd;

namespace fourd {
SpunSurface spun_surface;
SpinFrame spin_frame;
TwistFrame twist_frame;
int spin_plane_beads[2] = {0, 1};
int spin_plane_beads_applied[2] = {-1022, -1022};
}  // namespace fourd

int build_spun_surface() {
    build_rotation();
    return 0;
}

void suspend_knot_in_4d_aux() { build_rotation(); }

void set_4d_axis_labels(const char* x, const char* y, const char* z, const char* w) {
    const char* labels[4] = {x, y, z, w};
    for (int k = 0; k < 4; k++) std::snprintf(axis_labels_4d[k], sizeof axis_labels_4d[k], "%s", labels[k]);
}

void reset_4d_display_letters() { spin_display_flags = 1; }
