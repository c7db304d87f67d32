#include "render/knot_drawer.h"

#include <algorithm>
#include <cmath>

#include "core/output.h"
#include "core/parameters.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "render/extras.h"
#include "render/materials.h"
#include "render/tube_surface.h"

int drawing_component = -1;
int drawing_bead = -1;
int first_drawn_component = 0;
int last_drawn_component = 1000000000;
int per_component_radii = 0;
double frame_timer_seconds = 0;

// The tube resolution applied last.
static int applied_nsegments = -1, applied_ncurve = -1;

void check_tube_resolution() {
    if (prm::nsegments == applied_nsegments && prm::ncurve == applied_ncurve) return;
    if (prm::ncurve > ncur_limit) {
        report_formatted_two_ints("Absurdly large value (%d) of ncur found, setting ncur to %d.", prm::ncurve,
                                  ncur_limit);
        print_formatted_int("use the command `3dop maxncur %d' to increase the maximum\n", prm::ncurve);
    }
    prm::ncurve = std::max(1, std::min(prm::ncurve, ncur_limit));
    prm::nsegments = std::max(2, std::min(prm::nsegments, max_nseg));
    applied_nsegments = prm::nsegments;
    applied_ncurve = prm::ncurve;
    compute_cross_section_table();
}

void draw_component_smooth_tube(int c) {
    const Component& k = component_table[c];
    const int beads = k.last_bead - k.first_bead + 1;
    if (beads < 1) return;
    drawing_component = c;
    tube_angle_step = 2 * M_PI / (beads * prm::ncurve);
    tube_arc_parameter = 0;
    if (per_component_radii) prm::sradius = k.cyl_rad;
    if (prm::itw) prm::twist = k.twist;
    set_surface_pass(1);
    prm::par_Npoly = 0;
    if (k.closed) {
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            drawing_bead = b;
            add_bezier_tube_rings(b, bead_prev[b], bead_next[b]);
        }
        close_tube_seam();
    } else {
        // the straight runs and caps at the two ends come with the end caps
        for (int b = k.first_bead + 1; b < k.last_bead; b++) {
            drawing_bead = b;
            add_bezier_tube_rings(b, bead_prev[b], bead_next[b]);
        }
    }
    drawing_bead = -1;
}

void draw_knot() {
    frame_timer_seconds = seconds_since_timer_start();
    check_tube_resolution();
    if (bead_count == 0) return;
    prm::npoly = 0;
    if (knot_drawing_mode & 0x1) {
        const int first = std::max(0, first_drawn_component);
        const int last = std::min(component_count - 1, last_drawn_component);
        for (int c = first; c <= last; c++) {
            if (component_table[c].flags & kComponentHidden) continue;
            draw_component_smooth_tube(c);
        }
        drawing_component = -1;
    }
    prm::locdirty = 0;
    prm::dirty = 0;
}
