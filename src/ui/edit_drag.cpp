/*
 * Holds the mouse-editing settings and moves a grabbed bead or cylinder together with its
 * neighbours. A press records the grabbed point and its window position in point_drag; each motion
 * turns the mouse offset into a model-space target, and the displacement walk spreads the move
 * along the component. The walk works on the current bead positions, so successive motions build
 * on each other. A release just marks the drag inactive.
 */
#include "ui/edit_drag.h"

#include <cmath>

#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "physics/relaxation_state.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/select.h"
#include "ui/windows.h"

namespace ui {
int edit_move_mode = 2;
int prohibit_unsafeness = 1, join_open_ends = 1;
int movement_constraint = 1;
int add_loop_bead_count = 8;
double add_loop_edge_length = 1.0;
int add_loop_fix_count = 1, add_loop_fix_length = 1;
int add_loop_offset_mode = 2;
double add_loop_offset = 0;
int change_to_beads_and_cylinders = 1;
int highlighted_bead = -1;
PointDrag point_drag;
}  // namespace ui

using namespace ui;

namespace {
bool constraints_reported_once = false;

// The axis masks overlap, so one bit can block two axes: 0x02 blocks x alone, while 0x20 lies in
// both 0xa2 and 0x64 and blocks x and y. The value 1 means no constraint.
bool blocks(int bits) { return movement_constraint != 1 && (movement_constraint & bits) != 0; }

// Relies on each component owning one unbroken bead range, with both ends included.
int component_of(int b) {
    for (int c = 0; c < model::component_count; c++)
        if (b >= model::component_table[c].first_bead && b <= model::component_table[c].last_bead) return c;
    return -1;
}

void midpoint(Point& out, int a, int b) {
    point_add(out, model::bead_positions[a], model::bead_positions[b]);
    point_scale(out, out, 0.5);
}
}  // namespace

void constrain_displacement(Point& v) {
    if (movement_constraint == 1) return;
    if (blocks(kConstraintBlocksX)) v.x = 0;
    if (blocks(kConstraintBlocksY)) v.y = 0;
    if (blocks(kConstraintBlocksZ)) v.z = 0;
}

void print_movement_constraints() {
    if (!constraints_reported_once) {
        constraints_reported_once = true;
        return;
    }
    if (movement_constraint == 1) {
        print_output_text("\nmovement constraints off\n");
        return;
    }
    print_output_text("\nmovement constraints on, no movement in: ");
    if (blocks(kConstraintBlocksX)) print_output_text("x direction  ");
    if (blocks(kConstraintBlocksY)) print_output_text("y direction  ");
    if (blocks(kConstraintBlocksZ)) print_output_text("z direction  ");
    if (blocks(kConstraintBlocksRadius)) print_output_text("r direction (radius)  ");
    print_output_text("\n");
}

void start_or_stop_point_drag(int state, int kind, int index, int x, int y) {
    if (state != 0) {
        point_drag.active = false;
        return;
    }
    // A rejected press returns before active is set, so later motions do not start a drag from it.
    if (index < 0 || index >= model::bead_count) return;
    if (kind == kPickCylinder)
        midpoint(point_drag.point, model::bead_next[index], index);
    else if (kind == kPickBead)
        point_drag.point = model::bead_positions[index];
    else
        return;
    point_drag.kind = kind;
    point_drag.bead = index;
    // The projection must use the view as it stands at the press, not matrices kept from an
    // earlier one.
    mark_view_matrices_stale();
    project_to_window(point_drag.window, point_drag.point);
    point_drag.press_x = x, point_drag.press_y = y;
    point_drag.active = true;
    point_drag.component = component_of(index);
}

// Moves the grabbed point by d, then works outward on both sides, scaling d by decay after each
// round. With roidecay 0.5 the nearest neighbours of a bead move d/2 and the next ones d/4. A
// rigid move uses decay 1 and enough rounds for the whole component.
void drag_point_to(const Point& target) {
    const int b = point_drag.bead;
    const int c = point_drag.component;
    if (b < 0 || b >= model::bead_count || c < 0) return;
    const Component& k = model::component_table[c];
    const int n = k.last_bead - k.first_bead + 1;
    const bool rigid = edit_move_mode == 1;
    const double decay = rigid ? 1.0 : prm::roidecay;
    const int rounds = rigid ? n : prm::roisize;
    Point d;
    int back = b, forward = b, budget = n;
    double radius = 0;
    if (point_drag.kind == kPickCylinder) {
        Point mid;
        midpoint(mid, b, model::bead_next[b]);
        point_subtract(d, target, mid);
        constrain_displacement(d);
        forward = model::bead_next[b];
    } else {
        point_subtract(d, target, model::bead_positions[b]);
        constrain_displacement(d);
        radius = point_length(model::bead_positions[b]);
        // Both walks start at this bead and each adds d, so taking d away first leaves a net move
        // of d. The extra unit in budget pays for the double visit.
        point_subtract(model::bead_positions[b], model::bead_positions[b], d);
        budget = n + 1;
    }
    bool back_valid = true, forward_valid = true;
    for (int r = 0; r <= rounds && budget >= 1; r++) {
        if (back_valid) {
            point_add(model::bead_positions[back], model::bead_positions[back], d);
            if (!k.closed && back == k.first_bead)
                back_valid = false;
            else
                back = model::bead_prev[back];
            // Checked after each side so a closed loop does not move its last bead twice. With 4
            // beads the budget is 5: round 0 uses 2, round 1 uses 2, and the opposite bead takes
            // the last one from the back side alone.
            if (--budget < 1) break;
        }
        if (forward_valid) {
            point_add(model::bead_positions[forward], model::bead_positions[forward], d);
            if (!k.closed && forward == k.last_bead)
                forward_valid = false;
            else
                forward = model::bead_next[forward];
            if (--budget < 1) break;
        }
        point_scale(d, d, decay);
    }
    // Puts the grabbed bead back at its former distance from the origin; its neighbours are not
    // corrected. The test avoids dividing by zero at the origin.
    if (point_drag.kind == kPickBead && blocks(kConstraintBlocksRadius)) {
        const double now = point_length(model::bead_positions[b]);
        if (now > 0) point_scale(model::bead_positions[b], model::bead_positions[b], radius / now);
    }
    if (physics::proximity_map_window_open) refresh_proximity_map(0);
    prm::locdirty = prm::dirty = 1;
    if (window_table[kViewWindow].open) platform_post_redisplay(window_table[kViewWindow].id);
}

void drag_point_with_influence(int x, int y) {
    if (!point_drag.active) return;
    // Adds the mouse offset to the projected point, so the element does not jump to the cursor.
    // Mouse y grows downward and window y upward, hence press_y - y: moving from 200 to 190 gives
    // +10. Keeping z holds the depth of the press.
    const Point w{point_drag.window.x + (x - point_drag.press_x),
                  point_drag.window.y + (point_drag.press_y - y), point_drag.window.z};
    Point target;
    unproject_from_window(target, w);
    drag_point_to(target);
}

int pick_bead_at_window_point(int x, int y) {
    Point origin, direction;
    if (!window_point_to_ray(x, y, origin, direction)) return -1;
    const int b = find_bead_along_ray(origin, direction);
    return b < 0 ? -1 : component_of(b);
}

// Repeats the initial values above and must change with them. The current drag and
// highlighted_bead are not settings and stay as they are.
void reset_edit_settings() {
    edit_move_mode = 2;
    prohibit_unsafeness = join_open_ends = 1;
    movement_constraint = 1;
    add_loop_bead_count = 8;
    add_loop_edge_length = 1.0;
    add_loop_fix_count = add_loop_fix_length = 1;
    add_loop_offset_mode = 2;
    add_loop_offset = 0;
    change_to_beads_and_cylinders = 1;
}
