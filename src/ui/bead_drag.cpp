/*
 * Turns a mouse position into the pulled bead and a pull vector along the ray under the pointer.
 */
#include "ui/bead_drag.h"

#include "core/parameter_table.h"
#include "ui/select.h"

void set_pull_force_from_mouse(int x, int y) {
    Point origin, direction;
    if (!window_point_to_ray(x, y, origin, direction)) return;
    // With pupmode 1, a bead once chosen stays chosen during the drag.
    if (prm::pupmode != 1 || physics::pulled_bead < 0)
        set_pulled_bead(find_bead_along_ray(origin, direction));
    point_scale(physics::pull_vector, direction,
                physics::relax_mouse_drag_button == 2 ? -prm::pmag : prm::pmag);
}
