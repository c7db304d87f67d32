/*
 * Passes the relaxation runs' requests for drawing and interaction modes to functions held in one
 * shared table. Each wrapper tests its slot first, so a run can call it before any window exists.
 */
#include "physics/relaxation_display.h"

using namespace physics;

namespace physics {
RelaxationDisplay relaxation_display;
}  // namespace physics

void draw_view_now() {
    if (relaxation_display.draw_view) relaxation_display.draw_view();
}

void draw_control_panel_now() {
    if (relaxation_display.draw_control_panel) relaxation_display.draw_control_panel();
}

bool idle_draws_control_panel_now() {
    return relaxation_display.idle_draws_control_panel && relaxation_display.idle_draws_control_panel();
}

void set_relaxation_run_mode(RelaxRunMode mode) {
    if (relaxation_display.set_run_mode) relaxation_display.set_run_mode(mode);
}
