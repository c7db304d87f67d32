/*
 * Carries out the mouse tools of the view window: moving, adding loops, changing a cylinder's
 * length, flexing, turning a worm segment, and dragging a bead while relaxation runs. A tool is
 * called with state 0 at the press and another value at the release, and sets the motion callback
 * for the time between. The length and worm tools record their starting values at the press and
 * compute each motion from those, so a press must come before its drag. Adding a loop and flexing
 * act only on release. Drags also refresh the pair of ends that could be joined, which the overlay
 * draws and join_picked_ends uses up.
 */
#include "ui/edit_tools.h"

#include <GL/freeglut.h>

#include <cmath>

#include "construct/bead_moves.h"
#include "construct/join.h"
#include "construct/torus.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/force_inputs.h"
#include "physics/relaxation.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/edit_drag.h"
#include "ui/interaction_modes.h"
#include "ui/platform.h"
#include "ui/select.h"
#include "ui/windows.h"

namespace ui {
// The function pointers may be null until set_worm_pivot_services is called, so each use below
// tests the one it needs.
WormPivotServices worm_pivot_services;
// Both are set together or both are -1. The second is an end of the picked component and the first
// is the end it would be joined to.
int join_candidate_a = -1, join_candidate_b = -1;
void* worm_pivot_segment = nullptr;
// Which of the three angles a drag changes, 0 to 2; it keeps its value from one pick to the next.
int worm_pivot_angle = 0;
int worm_pivot_shift_held = 0;
// The time is read through a pointer, so another clock can be put in its place. Only the
// difference between two readings is used.
double (*edit_tool_clock)() = [] { return program_clock_now(); };
}  // namespace ui

using namespace ui;

namespace {

// The length tool's cylinder at the press: its midpoint and half-vector.
Point length_midpoint, length_half;
// The worm pivot's press: the chosen angle's value and the time.
double pivot_value_at_press = 0, pivot_press_time = 0;
// The last point the flex tool's motion saw.
int flex_x = 0, flex_y = 0;

void redisplay_view() {
    if (window_table[kViewWindow].open) platform_post_redisplay(window_table[kViewWindow].id);
}

// Relies on a component's beads having consecutive indices, with both ends of the range included:
// with ranges 0 to 9 and 10 to 14, bead 12 is in component 1. Returns -1 when no range holds the
// bead.
int component_of(int b) {
    for (int c = 0; c < model::component_count; c++)
        if (b >= model::component_table[c].first_bead && b <= model::component_table[c].last_bead) return c;
    return -1;
}

// A cylinder is known by the index of the bead it starts from, so one range check serves both
// kinds.
bool picked_bead_or_cylinder() {
    return (pick.kind == kPickBead || pick.kind == kPickCylinder) && pick.index >= 0 &&
           pick.index < model::bead_count;
}

// Window x and y of a model point under the premultiplied matrix (gluProject's
// arithmetic); false without an image.
bool window_xy(const double mvp[16], const int viewport[4], const Point& p, double& x, double& y) {
    // The matrix is stored by columns, as OpenGL keeps it, so the x row is elements 0, 4, 8 and
    // 12. The depth row is left out because only window x and y are wanted.
    const double cx = mvp[0] * p.x + mvp[4] * p.y + mvp[8] * p.z + mvp[12];
    const double cy = mvp[1] * p.x + mvp[5] * p.y + mvp[9] * p.z + mvp[13];
    const double w = mvp[3] * p.x + mvp[7] * p.y + mvp[11] * p.z + mvp[15];
    if (w == 0) return false;
    // Maps -1..1 onto the viewport: 0 in a viewport starting at 0 and 800 wide gives 400.
    x = viewport[0] + viewport[2] * (cx / w + 1) / 2;
    y = viewport[1] + viewport[3] * (cy / w + 1) / 2;
    return true;
}

// The window point (x, y from the top) at the depth of the model point, in model space.
Point window_point_at_depth_of(const Point& model_point, int x, int y) {
    Point w, out;
    project_to_window(w, model_point);
    // The mouse counts y from the top and OpenGL from the bottom, so y = 100 in a window 600 high
    // becomes 500. Keeping w.z makes the point move parallel to the screen.
    unproject_from_window(out, Point{(double)x, (double)(window_table[kViewWindow].height - y), w.z});
    return out;
}

// The target lives in the slot after the last possible bead, so bead_positions needs room for
// bead_capacity + 1 points. It is returned by reference because callers assign to it.
Point& drag_target() { return model::bead_positions[model::bead_capacity]; }

void worm_angle_drag(int x, int) {
    if (pick.kind != kPickBead || !worm_pivot_segment || !worm_pivot_services.angle) return;
    // Measured from the value at the press, not from the last motion, so moving the mouse back
    // restores the angle. A radian takes 108 pixels: 54 to the right adds 0.5.
    double value = std::fmod(pivot_value_at_press + (x - point_drag.press_x) / 108.0, 2 * M_PI);
    // fmod keeps the sign of its first argument, so a negative result is lifted into 0 to 2 pi:
    // 0.2 dragged 108 pixels left gives -0.8, stored as about 5.48.
    if (value < 0) value += 2 * M_PI;
    *worm_pivot_services.angle(worm_pivot_segment, worm_pivot_angle) = value;
    // With shift held, the segments that follow get the same value, not the same change, until
    // next_segment returns null.
    if (worm_pivot_shift_held && worm_pivot_services.next_segment)
        for (void* s = worm_pivot_services.next_segment(worm_pivot_segment); s;
             s = worm_pivot_services.next_segment(s))
            *worm_pivot_services.angle(s, worm_pivot_angle) = value;
    prm::dirty = 1;
    redisplay_view();
}

void length_drag(int x, int) {
    if (pick.kind != kPickCylinder || pick.index < 0 || pick.index >= model::bead_count) return;
    const int b = pick.index;
    // The new ends come from the midpoint and half-vector saved at the press and the whole
    // distance dragged, so rounding does not build up over a long drag.
    cylinder_length_positions(length_midpoint, length_half, x - point_drag.press_x, model::bead_positions[b],
                              model::bead_positions[model::bead_next[b]]);
    prm::locdirty = prm::dirty = 1;
    redisplay_view();
}

void flex_motion(int x, int y) { flex_x = x, flex_y = y; }
// Installed by tools that have no drag, so that the motion callback of the tool used before does
// not go on running.
void do_nothing_motion(int, int) {}

void relaxation_bead_drag(int x, int y) {
    if (pick.kind != kPickBead || physics::grabbed_bead < 0 || physics::grabbed_bead >= model::bead_count)
        return;
    // Without a ray drag the target follows the mouse at the depth it already has. With one, the
    // mouse leaves the target alone.
    if (!physics::ray_drag_active) drag_target() = window_point_at_depth_of(drag_target(), x, y);
    find_join_candidate();
    redisplay_view();
}

}  // namespace

void set_worm_pivot_services(const WormPivotServices& services) { worm_pivot_services = services; }

// Points away from the inside of the bend, in the plane of the bead and its neighbours, at right
// angles to the line joining them. With neighbours at (-1,0,0) and (1,0,0) and the bead at
// (0,1,0), the bend is (0,0,-2), the product (0,4,0), and the result (0,1,0).
Point bead_outward_direction(int b) {
    Point out{};
    const int c = component_of(b);
    if (c < 0) return out;
    const Component& k = model::component_table[c];
    // The end of an open component has a single neighbour and so no bend; the zero vector then
    // means that a loop added there is not offset.
    if (!k.closed && (b == k.first_bead || b == k.last_bead)) return out;
    const Point& p = model::bead_positions[model::bead_prev[b]];
    const Point& n = model::bead_positions[model::bead_next[b]];
    const Point& here = model::bead_positions[b];
    Point np, bp, nb, bend, dir;
    point_subtract(np, n, p);
    point_subtract(bp, here, p);
    point_subtract(nb, n, here);
    point_cross(bend, bp, nb);
    point_cross(dir, np, bend);
    point_unit(out, dir);
    return out;
}

// Used by both the click and its preview. The loop lies in the plane across the strand at the
// pick, spanned by u and v. The outputs are to be used only when it returns true, since centre may
// already be written when it refuses.
bool add_loop_geometry(int kind, int bead, Point& u, Point& v, Point& centre, double& radius,
                       int& bead_count) {
    if (bead < 0 || bead >= model::bead_count || (kind != kPickBead && kind != kPickCylinder)) return false;
    const int c = component_of(bead);
    if (c < 0) return false;
    const Component& k = model::component_table[c];
    const int next = model::bead_next[bead], prev = model::bead_prev[bead];
    const Point& b = model::bead_positions[bead];
    Point axis, outward;
    if (kind == kPickCylinder) {
        if (!k.closed && bead == k.last_bead) return false;  // no edge leaves the last bead
        point_add(centre, b, model::bead_positions[next]);
        point_scale(centre, centre, 0.5);
        point_subtract(axis, model::bead_positions[next], b);
        Point sum;
        // A cylinder has no bend of its own, so its outward direction is the normalised sum of
        // those at its two beads.
        point_add(sum, bead_outward_direction(bead), bead_outward_direction(next));
        outward = Point{};
        point_unit(outward, sum);
    } else {
        // At a bead the strand's direction is the line from the bead before to the bead after; at
        // an open end it is the one edge there is.
        centre = b;
        if (!k.closed && bead == k.first_bead)
            point_subtract(axis, model::bead_positions[next], b);
        else if (!k.closed && bead == k.last_bead)
            point_subtract(axis, b, model::bead_positions[prev]);
        else
            point_subtract(axis, model::bead_positions[next], model::bead_positions[prev]);
        outward = bead_outward_direction(bead);
    }
    // Coincident beads give no direction to set the loop across, so the pick is refused before the
    // division in point_unit.
    if (point_length(axis) == 0) return false;
    point_unit(axis, axis);
    complete_orthogonal_frame(u, v, axis);
    // Three beads are the fewest that make a polygon, and the sine below would be zero for a count
    // of 1.
    bead_count = add_loop_bead_count < 3 ? 3 : add_loop_bead_count;
    // The radius at which neighbouring beads of a regular polygon are one edge length apart: 6
    // beads and an edge of 1 give 1 / (2 * 0.5) = 1.
    radius = add_loop_edge_length / (2 * std::sin(M_PI / bead_count));
    double offset = add_loop_offset;
    // In mode 2 the offset is a fraction of the radius: 0.5 with a radius of 2 moves the centre by
    // 1.
    if (add_loop_offset_mode == 2) offset *= radius;
    centre.x += offset * outward.x;
    centre.y += offset * outward.y;
    centre.z += offset * outward.z;
    return true;
}

// Scales the half-vector h about the midpoint m, which stays put. The factor doubles for each 200
// pixels to the right and halves for each 200 to the left, so the cylinder shrinks without turning
// inside out.
void cylinder_length_positions(const Point& m, const Point& h, int dx, Point& bead, Point& next) {
    const double s = std::exp2(dx / 200.0);
    next = Point{m.x + s * h.x, m.y + s * h.y, m.z + s * h.z};
    bead = Point{m.x - s * h.x, m.y - s * h.y, m.z - s * h.z};
}

void clear_join_candidates() { join_candidate_a = join_candidate_b = -1; }

void find_join_candidate_with(const double mvp[16], const int viewport[4]) {
    // Cleared first, so that an early return leaves no pair from an earlier motion for the release
    // to join.
    clear_join_candidates();
    if (!join_open_ends || !picked_bead_or_cylinder()) return;
    const int picked = component_of(pick.index);
    if (picked < 0 || model::component_table[picked].closed) return;
    const int ends[2] = {model::component_table[picked].first_bead, model::component_table[picked].last_bead};
    double ex[2], ey[2];
    for (int e = 0; e < 2; e++)
        if (!window_xy(mvp, viewport, model::bead_positions[ends[e]], ex[e], ey[e])) return;
    double best = 1e8;
    for (int j = 0; j < model::component_count; j++) {
        const Component& k = model::component_table[j];
        if (k.closed) continue;
        const int own[2] = {k.first_bead, k.last_bead};
        for (int a = 0; a < 2; a++) {
            double ax, ay;
            if (!window_xy(mvp, viewport, model::bead_positions[own[a]], ax, ay)) continue;
            for (int e = 0; e < 2; e++) {
                // Only the same bead is skipped. The other end of the picked component still
                // counts, which lets a component be closed on itself.
                if (own[a] == ends[e]) continue;
                double d = std::hypot(ax - ex[e], ay - ey[e]);
                // A pair too far apart gets the starting value of best, and as the test below is
                // strict it can never be chosen. On equal distances the pair found first stays.
                if (d > kJoinDistance) d = 1e8;
                if (d < best) best = d, join_candidate_a = own[a], join_candidate_b = ends[e];
            }
        }
    }
}

void find_join_candidate() {
    // The same test is made again in the search; making it here saves fetching the matrices when
    // no join is possible.
    if (!join_open_ends || !picked_bead_or_cylinder()) {
        clear_join_candidates();
        return;
    }
    double mvp[16];
    current_view_product(mvp);
    find_join_candidate_with(mvp, render::saved_viewport);
}

void join_picked_ends() {
    if (join_candidate_a < 0 || join_candidate_b < 0) return;
    // Copied and cleared before the join, so one release cannot use the pair twice and the overlay
    // stops drawing it.
    const int a = join_candidate_a, b = join_candidate_b;
    clear_join_candidates();
    set_user_activity_seen(true);
    // Taken before the link changes, so that undo returns to the separate ends.
    take_undo_snapshot();
    const bool joined = join_components_at_beads(a, b);
    redisplay_view();
    if (!joined) return;  // refused with its own report; the link is as it was
    if (is_position_safe()) {
        print_output_text("\n\n *** Joining ends, click `undo' button if you didn't want that.\n\n");
        return;
    }
    // the press saved ".temp" (it does while joining is on): back to before the drag
    restore_snapshot(".temp", false, true, false);
    report_message("Not allowing join because it would lead to unsafe position.");
}

void move_tool_drag(int x, int y) {
    if (pick.kind != kPickBead && pick.kind != kPickCylinder) return;
    drag_point_with_influence(x, y);
    // Comes after the move, because the search reads the bead positions the drag has just changed.
    find_join_candidate();
}

void add_loop_tool(int state, int pressed_kind) {
    platform_set_motion_callback(do_nothing_motion);
    if (state == 0) return;
    if (pressed_kind != kPickBead && pressed_kind != kPickCylinder) {
        print_output_text("Not implemented yet.\n");
        return;
    }
    Point u, v, centre;
    double radius = 0;
    int count = 0;
    if (!add_loop_geometry(pressed_kind, pick.index, u, v, centre, radius, count)) return;
    // Remembered so that the user's setting can be put back once the loop is built.
    const bool was_new = prm::new_ != 0;
    prm::new_ = 0;  // the loop joins the link
    set_user_activity_seen(true);
    construct_unknot(count, u, v, centre, radius);
    prm::new_ = was_new;
    redisplay_view();
}

void length_tool(int state, int, int) {
    // The callback reads what the press records below. A press on anything but a cylinder records
    // nothing, and length_drag ignores such a pick.
    platform_set_motion_callback(length_drag);
    if (state == 0) {
        if (pick.kind == kPickCylinder) {
            const Point& b = model::bead_positions[pick.index];
            const Point& n = model::bead_positions[model::bead_next[pick.index]];
            point_add(length_midpoint, b, n);
            point_scale(length_midpoint, length_midpoint, 0.5);
            point_subtract(length_half, n, b);
            point_scale(length_half, length_half, 0.5);
            print_output_text(
                "\n\n *** Move mouse to the left to decrease length, to the right to increase length.\n\n");
            platform_set_cursor(GLUT_CURSOR_LEFT_RIGHT);
        } else if (pick.kind == kPickBead) {
            print_output_text("\n\n *** Not implemented for beads yet, try clicking on a cylinder.\n\n");
        }
        return;
    }
    // Undoes the left-right cursor of the press, and drops the highlights and any grabbed bead.
    platform_set_cursor(normal_cursor_shape);
    clear_join_candidates();
    hover_bead = -1;
    set_grabbed_bead(-1);
}

void flex_tool(int state) {
    platform_set_motion_callback(flex_motion);
    // The press only installs the motion callback; the bead is flexed once, at the release.
    if (state == 0 || pick.kind != kPickBead) return;
    if (!bead_can_flex(pick.index)) return;
    set_user_activity_seen(true);
    flex_bead(pick.index);
    redisplay_view();
}

void* note_worm_pivot_segment() {
    // Reset before the checks, so a failed lookup leaves null and not the segment of an earlier
    // pick. The pointer belongs to the services; nothing here frees it.
    worm_pivot_segment = nullptr;
    if (pick.kind != kPickBead || !worm_pivot_services.present || !worm_pivot_services.present() ||
        !worm_pivot_services.find_segment)
        return nullptr;
    worm_pivot_segment = worm_pivot_services.find_segment(pick.index);
    return worm_pivot_segment;
}

// Returns false when the pick is no bead, or has no worm segment, so that the caller knows the
// event was not used. Motions between press and release go to worm_angle_drag.
bool worm_pivot_tool(int state, int x, int) {
    if (pick.kind != kPickBead || !worm_pivot_services.angle) return false;
    if (state == 0) note_worm_pivot_segment();
    if (!worm_pivot_segment) return false;
    platform_set_motion_callback(worm_angle_drag);
    worm_pivot_shift_held = (platform_modifiers() & kModifierShift) ? 1 : 0;
    if (state == 0) {
        pivot_press_time = edit_tool_clock();
        pivot_value_at_press = *worm_pivot_services.angle(worm_pivot_segment, worm_pivot_angle);
    } else if (edit_tool_clock() - pivot_press_time < 0.2 && std::abs(x - point_drag.press_x) < 10) {
        worm_pivot_angle = (worm_pivot_angle + 1) % 3;
    } else if (worm_pivot_services.rebuild_beads) {
        worm_pivot_services.rebuild_beads();
    }
    prm::dirty = 1;
    redisplay_view();
    return true;
}

void relaxation_drag_tool(int state, int x, int y) {
    platform_set_motion_callback(relaxation_bead_drag);
    if (pick.kind != kPickBead) return;
    if (state != 0) {
        // The join comes first because it needs the candidates and the pick, which the lines after
        // it clear or let go.
        join_picked_ends();
        clear_join_candidates();
        hover_bead = -1;
        set_grabbed_bead(-1);
        return;
    }
    Point origin, direction;
    if (window_point_to_ray(x, y, origin, direction)) set_drag_ray_direction(direction);
    hover_bead = pick.index;
    set_grabbed_bead(hover_bead);
    // The index is checked before the bead's position is read; a bad one also releases the grab
    // made just above.
    if (hover_bead < 0 || hover_bead >= model::bead_count) {
        print_printf("hover_bead is %d!!\n", hover_bead);
        set_grabbed_bead(-1);
        return;
    }
    // The target starts on the bead itself, which gives it the bead's depth; later motions keep
    // that depth.
    point_drag.point = drag_target() = model::bead_positions[hover_bead];
    project_to_window(point_drag.window, point_drag.point);
    if (!physics::ray_drag_active) drag_target() = window_point_at_depth_of(point_drag.point, x, y);
    find_join_candidate();
    redisplay_view();
}

// While q or w is held a ray drag is in effect, and releasing the key goes back to component
// selection. It acts only in two interaction modes and with one of three tools active, and
// otherwise returns false at once. The result says whether the key was used.
bool relaxation_drag_key(unsigned char key, int down, int x, int y) {
    const bool relaxing = interaction_mode == 1 || interaction_mode == 13;
    if (!relaxing || (active_edit_tool != 0x4000 && active_edit_tool != 0x8000 &&
                      active_edit_tool != kComponentSelectTool))
        return false;
    // The ray depends on where the mouse is, so its direction is set afresh at each key press.
    if (down) {
        Point origin, direction;
        if (window_point_to_ray(x, y, origin, direction)) set_drag_ray_direction(direction);
    }
    bool taken = true;
    if (key == 'e' || key == 'q' || key == 'w') {
        if (!down) {
            active_edit_tool = kComponentSelectTool;
        } else if (key == 'e') {
            active_edit_tool = kComponentSelectTool;
        } else {
            active_edit_tool = key == 'q' ? 0x4000 : 0x8000;
            // The two keys differ only in the sign passed on, -1 for q and 1 for w.
            set_ray_drag(1, key == 'q' ? -1 : 1);
        }
    } else if (down) {
        print_printf("%d\n", key);
        taken = false;
    }
    if (taken) set_select_tool_callback();
    return taken;
}
