#include "ui/select.h"
#include "core/commands.h"
#include "render/frame.h"

void register_select_commands() {
    frame_scene_parts().enter("select overlay", draw_select_mode_overlay, kFrameSelectOverlay);
    // the view enters select mode while the drag force acts, and leaves it after
    physics::drag_select_mode_hook = [](int on) {
        if (on)
            set_select_mode(1);
        else if (ui::select_mode_on)
            set_select_mode(0);
    };
}

#include "ui/select.h"

namespace ui {
int select_display_flags = 0;
}  // namespace ui

#include <cmath>

#include "core/runtime.h"
#include "model/bead_store.h"

using namespace ui;

namespace ui {
int select_mode_on = 0;
}  // namespace ui

// The select-mode callbacks come with the selection code; the flag is what the rest
// of the program reads.
void set_select_mode(int on) { select_mode_on = on ? 1 : 0; }

// The camera's unprojection comes with the view code; until then no window point has a ray.
bool window_point_to_ray(int, int, Point&, Point&) { return false; }

int find_bead_along_ray(const Point& origin, const Point& direction) {
    int best = -1;
    double best_cosine = -1.0;
    const double dl = point_length(direction);
    for (int b = 0; b < model::bead_count; b++) {
        Point d;
        point_subtract(d, model::bead_positions[b], origin);
        const double l = point_length(d) * dl;
        const double c = l > 0 ? std::fabs(point_dot(d, direction)) / l : 0.0;
        if (c > best_cosine) best_cosine = c, best = b;
    }
    return best;
}

// Placeholder body: the highlight comes with the proximity map's picking.
void draw_select_mode_overlay() {}
