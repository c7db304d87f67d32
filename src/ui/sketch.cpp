// Sketch mode: placing beads under the mouse, the crossing lifts that make the drawn
// diagram a valid link, completing, shortening and finishing components, and the keys
// of the mode.
#include "ui/sketch.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "construct/bead_moves.h"
#include "construct/centring.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "model/store_room.h"
#include "physics/relaxation.h"
#include "physics/relaxation_state.h"
#include "render/component_colours.h"
#include "render/drawing_state.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/text_strings.h"
#include "render/view.h"
#include "ui/edit_tools.h"
#include "ui/interaction_modes.h"
#include "ui/panel.h"
#include "ui/panel_command.h"
#include "ui/select.h"
#include "ui/sketch_mouse.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
// Beads in the component being drawn, which is then the last one in the table. 0 means none is
// open, and the next bead starts a new component.
int sketch_component_beads = 0;
// Non-zero lets finish_sketch switch on splitting during relaxation when `stusplit` is below 1.
int sketch_auto_split = 1;
}  // namespace ui

namespace {

constexpr int kSketchMode = 2;
// kBeadsAndCylinders contains kCylinderBit: 0x12 = 0x10 + 0x2.
constexpr unsigned kCylinderBit = 0x2, kBeadsAndCylinders = 0x12, kNoSketchBit = 0x800;
constexpr int kGridBit = 0x4;
// Clicks or drag points nearer than this to the last placement are ignored, so a slow drag does
// not crowd beads together.
constexpr double kLeastPixels = 10.2;

// What sketching saved at its start and restores at the end.
struct {
    // The start value lies far outside the window, so the first point passes the distance test:
    // from (-1022, -1022) to (0, 0) is about 1445 pixels.
    int last_x = -1022, last_y = -1022;  // the last placement point
    int show_mask = 0, panic = 0;
    bool deleted_all = false;
} saved;

void redraw_view() { post_view_redisplay(); }

double clearance() { return prm::close; }

// A random offset of at most 0.001 c per coordinate keeps beads out of exact alignment.
void jiggle(Point& p) {
    const double e = 0.001 * clearance();
    p.x += random_uniform(-e, e);
    p.y += random_uniform(-e, e);
    p.z += random_uniform(-e, e);
}

void not_sketching() {
    report_alert("Not sketching, press `Draw' to sketch.", "OK", "");
    execute_command_string("panel set 0");
}

// The sketch state's check of the store (with Debug only).
void check_sketch_store(const char* where) {
    if (!prm::Debug) return;
    print_printf("Sketching, checking stuff (%s) ", where);
    using namespace model;
    // Sketching relies on this layout: there are components exactly when there are beads, the
    // first range starts at bead 0, and each further range starts right after the one before it,
    // up to bead_count.
    bool ok = (component_count == 0) == (bead_count == 0);
    int expected = 0;
    for (int c = 0; ok && c < component_count; c++) {
        const Component& k = component_table[c];
        if (k.first_bead != expected || k.last_bead < k.first_bead) ok = false;
        for (int b = k.first_bead; ok && b <= k.last_bead; b++) {
            // The links form a ring in open components too, from the last bead back to the first;
            // only the `closed` flag tells whether that link is an edge.
            const int next = b == k.last_bead ? k.first_bead : b + 1;
            const int prev = b == k.first_bead ? k.last_bead : b - 1;
            if (bead_next[b] != next || bead_prev[b] != prev) ok = false;
        }
        expected = k.last_bead + 1;
    }
    if (ok && expected != bead_count) ok = false;
    if (ok) {
        print_output_text("ok.\n");
        return;
    }
    char text[200];
    std::snprintf(text, sizeof text, "Failing sketching check at %s.\n", where);
    report_alert(text, "OK", "");
    print_output_text(text);
    std::printf("number of beads = %d.\n", bead_count);
    for (int b = 0; b < bead_count; b++) std::printf("%d <-- %d --> %d\n", bead_prev[b], b, bead_next[b]);
    std::printf("number of components = %d.\n", component_count);
    for (int c = 0; c < component_count; c++)
        std::printf("component %d:  first %d, last %d\n", c, component_table[c].first_bead,
                    component_table[c].last_bead);
}

// Appends one bead to the sketched component (opening a new one when none is being
// drawn); room has been made.
int append_sketch_bead() {
    using namespace model;
    const int b = bead_count;
    bead_positions[b] = bead_velocities[b] = bead_forces[b] = Point{0, 0, 0};
    bead_rmass[b] = 1.0;
    bead_marks[b] = 0;
    if (sketch_component_beads == 0) {
        Component& k = component_table[component_count];
        k = default_component();
        // A further component takes over the settings of the one before, but not its flags or its
        // name.
        if (component_count > 0) {
            copy_component_settings(k, component_table[component_count - 1]);
            k.flags = 0;
            k.name[0] = 0;
        } else {
            k.rgb[0] = 1, k.rgb[1] = 0.6, k.rgb[2] = 0.2;
        }
        // A lone bead is its own neighbour on both sides, which keeps the ring rule from the first
        // bead on.
        k.first_bead = k.last_bead = b;
        k.closed = 0;
        bead_next[b] = bead_prev[b] = b;
        component_count++;
    } else {
        // Inserts the bead between the last and the first: adding 7 to the ring 5, 6 gives next[6]
        // = 7, prev[7] = 6, next[7] = 5 and prev[5] = 7.
        Component& k = component_table[component_count - 1];
        bead_next[k.last_bead] = b;
        bead_prev[b] = k.last_bead;
        bead_next[b] = k.first_bead;
        bead_prev[k.first_bead] = b;
        k.last_bead = b;
    }
    sketch_component_beads++;
    bead_count++;
    return b;
}

// Takes the newest bead off the sketched component again.
void drop_newest_bead() {
    using namespace model;
    // Works only at the end of the store: lowering the counts is what removes the bead, so nothing
    // has to be moved.
    if (bead_count == 0 || component_count == 0) return;
    Component& k = component_table[component_count - 1];
    // With its only bead the component goes too, and the zero count makes the next bead open a new
    // one.
    if (k.last_bead == k.first_bead) {
        component_count--;
        sketch_component_beads = 0;
    } else {
        k.last_bead--;
        bead_next[k.last_bead] = k.first_bead;
        bead_prev[k.first_bead] = k.last_bead;
        if (sketch_component_beads > 0) sketch_component_beads--;
    }
    bead_count--;
}

// Two-dimensional segment intersection in the plane z = 0.
bool segments_cross(const Point& a, const Point& b, const Point& c, const Point& d) {
    // The sign tells on which side of the line p-q the point r lies; 0 means on the line.
    const auto side = [](const Point& p, const Point& q, const Point& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    // Segments whose bounding boxes lie apart cannot cross, which settles most pairs cheaply.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    // Each segment must have its ends strictly on opposite sides of the other, so touching and
    // collinear segments do not count. For a = (0, 0), b = (2, 2), c = (0, 2), d = (2, 0) the
    // values are -4, 4, 4 and -4: a crossing.
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Both heights start at 0, so the range includes the plane z = 0 as well: one crossed edge between
// 0.3 and 0.5 gives lo = 0 and hi = 0.5.
struct Crossings {
    bool found = false;
    double lo = 0, hi = 0;  // the lowest and highest end heights of the crossed edges
};

// The edges starting below `limit` whose projections cross the projection of a-b.
Crossings crossings_of(const Point& a, const Point& b, int limit) {
    using namespace model;
    Crossings out;
    // The component index only moves forward, since beads are visited in order and the ranges
    // follow one another.
    int c = 0;
    for (int i = 0; i < limit && i < bead_count; i++) {
        while (c + 1 < component_count && i > component_table[c].last_bead) c++;
        // The last bead of an open component links back to the first, but no edge is there to be
        // crossed.
        if (i == component_table[c].last_bead && !component_table[c].closed) continue;
        const Point& p = bead_positions[i];
        const Point& q = bead_positions[bead_next[i]];
        if (!segments_cross(a, b, p, q)) continue;
        out.found = true;
        out.lo = std::min({out.lo, p.z, q.z});
        out.hi = std::max({out.hi, p.z, q.z});
    }
    return out;
}

void lift(Point& p, bool over, double lo, double hi, double d) {
    const double c = clearance();
    // Keeps 1.1 clearances from the crossed edges and never falls short of the drawing height d.
    // With c = 1, hi = 0.5 and d = 0.6, lifting over gives max(1.6, 0.6) = 1.6. Only the height
    // changes, apart from the jiggle.
    p.z = over ? std::max(hi + 1.1 * c, d) : std::min(lo - 1.1 * c, d);
    jiggle(p);
}

bool edge_is_clear(int b, int n) {
    // Tests the stored position of b, so the bead must already stand in its new place before the
    // call.
    return collision_check_move(model::bead_positions[b], b, n, model::component_count - 1);
}

// The beads lying within c of the ray push the first bead of a component above (over)
// or below (under) them.
void place_first_bead(bool over, double d, const Point& origin, const Point& direction, int b) {
    const double c = clearance();
    Point p;
    // The first point is where the ray meets the height d; direction.z must not be near 0, which
    // place_bead checks beforehand.
    const double t0 = (d - origin.z) / direction.z;
    p.x = origin.x + t0 * direction.x, p.y = origin.y + t0 * direction.y, p.z = d;
    double lo = d, hi = d;
    for (int i = 0; i < model::bead_count; i++) {
        if (i == b) continue;
        const Point& q = model::bead_positions[i];
        Point v{q.x - p.x, q.y - p.y, q.z - p.z};
        // Taking away the part along the ray leaves the distance from it. This holds only for a
        // unit direction, which window_point_to_ray provides.
        const double along = v.x * direction.x + v.y * direction.y + v.z * direction.z;
        v.x -= along * direction.x, v.y -= along * direction.y, v.z -= along * direction.z;
        if (std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) > c) continue;
        lo = std::min(lo, q.z - 1.1 * c);
        hi = std::max(hi, q.z + 1.1 * c);
    }
    const double z = over ? hi : lo;
    // Moves along the ray to the new height instead of straight up, so the bead stays under the
    // pointer.
    const double t = (z - origin.z) / direction.z;
    model::bead_positions[b] = Point{origin.x + t * direction.x, origin.y + t * direction.y, z};
}

}  // namespace

bool window_point_at_depth(int x, int y, double depth, Point& out) {
    Point origin, direction;
    // A ray nearly parallel to the plane has no usable meeting point; `out` is then left
    // unchanged. Otherwise, from height 10 with direction.z = -0.5, the plane at 0 is reached at t
    // = 20.
    if (!window_point_to_ray(x, y, origin, direction) || std::fabs(direction.z) < 1e-12) return false;
    const double t = (depth - origin.z) / direction.z;
    out = Point{origin.x + t * direction.x, origin.y + t * direction.y, depth};
    return true;
}

// Gives the newest bead, which must already be appended, its position, and returns the `over` to
// use for the next one. The bead may be removed again when its edge is not clear, and a second
// bead may be added, so callers must read bead_count afresh afterwards.
int place_bead(int over, int x, int y) {
    if (!core::graphics_on) return over;
    using namespace model;
    const double c = clearance();
    // Shift held on a worm pivot: the bead goes to the plane z = 0 under the pointer,
    // with no crossing handled
    const bool plain = worm_pivot_shift_held != 0;
    const double d = plain ? 0.0 : over ? prm::alpha : -prm::alpha;
    Point origin, direction;
    if (!window_point_to_ray(x, y, origin, direction) || std::fabs(direction.z) < 1e-12) return over;
    const double t = (d - origin.z) / direction.z;
    const Point p{origin.x + t * direction.x, origin.y + t * direction.y, d};
    int newest = bead_count - 1;
    if (plain) {
        bead_positions[newest] = p;
        return over;
    }
    // A first bead has no edge yet that could cross anything; it only has to keep clear of beads
    // along the ray.
    if (sketch_component_beads == 1) {
        place_first_bead(over, d, origin, direction, newest);
        return over;
    }
    // The arithmetic on indices below needs the component's beads to be consecutive in the store.
    const int prev = bead_prev[newest];
    if (prev != newest - 1) {
        report_message("!Bad data in place_bead.");
        report_alert("Very bad data in place_bead.", "OK", "");
    }
    // The limit leaves out edges that share a bead with the new one. With beads 5 and 6 the new
    // edge starts at prev = 5, so edges 0 to 4 are tested; with 5, 6 and 7, prev is 6 and the
    // limit 5 leaves out edge 5-6, which ends at prev.
    const Crossings first =
        crossings_of(p, bead_positions[prev], sketch_component_beads == 2 ? prev : prev - 1);
    bool crossed = false;
    // The new bead of a crossing segment stands as far above (below) the crossed edges
    // as the lifted bead does: a segment climbing from the lifted bead back to the plane
    // would pass the crossed strand closer than the clearance and be undone.
    double pz = d;
    if (first.found) pz = over ? std::max(first.hi + 1.1 * c, d) : std::min(first.lo - 1.1 * c, d);
    if (sketch_component_beads == 2) {
        // Bead prev is the component's first one here, so it can be lifted without disturbing an
        // earlier edge.
        if (first.found) {
            lift(bead_positions[prev], over, first.lo, first.hi, d);
            crossed = true;
        }
    } else if (first.found) {
        // Looks whether the edge before the new one crosses something too, since lifting prev
        // would tilt that edge. With beads 5 to 8, prev is 7 and the limit 5 leaves out both edge
        // 6-7 itself and its neighbour 5-6.
        const Crossings second = crossings_of(bead_positions[prev], bead_positions[prev - 1],
                                              sketch_component_beads == 3 ? prev - 1 : prev - 2);
        crossed = true;
        // The edge before crosses nothing, so prev may be lifted as it is.
        if (!second.found) {
            lift(bead_positions[prev], over, first.lo, first.hi, d);
        } else {
            // A step bead above (below) both crossings, standing over prev.
            append_sketch_bead();
            // The bead appended last becomes the newest, and the one at prev + 1, until now the
            // newest, serves as the step. This is why room for two beads is reserved.
            newest = bead_count - 1;
            const int step = prev + 1;
            Point s = bead_positions[prev];
            const double zp = bead_positions[prev].z;
            // The third term puts the step at least 1.1 clearances beyond prev as well; standing
            // over the same place, the two beads would otherwise come too close.
            s.z = over ? std::max({std::max(first.hi, second.hi) + 1.1 * c, d, zp + 1.1 * c})
                       : std::min({std::min(first.lo, second.lo) - 1.1 * c, d, zp - 1.1 * c});
            jiggle(s);
            bead_positions[step] = s;
            // Without a clear step the new segment cannot be built, so both the step and the bead
            // for the click go, and prev stays the last bead.
            if (!edge_is_clear(step, prev)) {
                drop_newest_bead();
                drop_newest_bead();
                return over;
            }
        }
    }
    Point q = p;
    q.z = pz;
    // At another height than d, the point is taken along the ray again, so that the bead still
    // appears under the pointer.
    if (pz != d) {
        const double t2 = (pz - origin.z) / direction.z;
        q.x = origin.x + t2 * direction.x, q.y = origin.y + t2 * direction.y;
    }
    jiggle(q);
    bead_positions[newest] = q;
    // A bead whose edge is not clear is taken off again, and `over` is returned unchanged for the
    // next try.
    if (!edge_is_clear(newest, bead_prev[newest])) {
        drop_newest_bead();
        return over;
    }
    // Flips after a crossing, so that successive crossings alternate between over and under.
    return crossed ? !over : over;
}

int add_sketch_bead(int over, int x, int y) {
    // Two beads, because place_bead may add a step bead to the one asked for; a component slot is
    // needed only when none is open.
    if (!reserve_construction_space(2, sketch_component_beads == 0 ? 1 : 0, false)) {
        report_message("!too many beads");
        return over;
    }
    // Tested before anything is appended, so a point that is too near leaves the store untouched.
    if (std::hypot(x - saved.last_x, y - saved.last_y) < kLeastPixels) return over;
    saved.last_x = x, saved.last_y = y;
    append_sketch_bead();
    over = place_bead(over, x, y);
    write_store_mirrors();
    // This prints the last bead in the store, which is an earlier one if place_bead took the new
    // bead off again.
    if (model::bead_count > 0) {
        const int b = model::bead_count - 1;
        const Point& p = model::bead_positions[b];
        print_printf("Bead #%d at (%.3f, %.3f, %.3f)\n", b, p.x, p.y, p.z);
    }
    redraw_view();
    if (physics::proximity_map_window_open) refresh_proximity_map(0);
    check_sketch_store("new bead");
    return over;
}

void start_sketching() {
    if (interaction_mode == kSketchMode) return;
    if (interaction_mode != 0 || !core::graphics_on || (render::knot_drawing_mode & kNoSketchBit)) {
        report_message("!Can't sketch while in this mode.");
        return;
    }
    set_sketch_in_progress(1);
    // Taken before the sketch changes anything, so that undo can bring back the link as it was.
    take_undo_snapshot();
    reset_knot_name();
    set_interaction_mode(kSketchMode);
    if (!(render::knot_drawing_mode & kCylinderBit)) prm::cyl_rad = prm::cthin;
    save_restore_drawing_state(0);
    // The mask is saved before it is cut down to the grid bit; finish_sketch puts it back.
    saved.show_mask = render::show_mask;
    set_show_mask(render::show_mask & kGridBit);
    set_view_home();
    saved.deleted_all = false;
    prm::trx = prm::try_ = 0;
    saved.panic = prm::panic;
    // `panic` stays 0 while sketching and gets its old value back as one of the last steps of
    // finish_sketch.
    prm::panic = 0;
    set_knot_drawing_mode(kBeadsAndCylinders);
    redraw_control_panel();
    redraw_view();
    saved.last_x = saved.last_y = -1022;
    sketch_component_beads = 0;
}

void complete_sketch_component(int closed) {
    if (!render::sketch_in_progress) {
        not_sketching();
        return;
    }
    if (sketch_component_beads <= 1) {
        report_alert("Need at least 2 beads in component.", "OK", "");
        redraw_view();
        return;
    }
    Component& k = model::component_table[model::component_count - 1];
    // The flag is set before the closing edge is tested and taken back if that edge is not clear.
    // In that case sketch_component_beads keeps its count, so the component remains open and
    // further beads can be added to it.
    k.closed = closed ? 1 : 0;
    if (closed && !edge_is_clear(k.last_bead, k.first_bead)) {
        print_output_text("\n *** Can't close component without becoming unsafe!\n");
        print_output_text("     Try adding a few beads so there is no obstruction between end points.\n");
        k.closed = 0;
        return;
    }
    // From here the component is finished, and the next bead opens a new one.
    sketch_component_beads = 0;
    redraw_view();
    check_sketch_store("open closed");
    execute_command_string(".sketch-complete");
}

void delete_last_sketch_bead() {
    using namespace model;
    if (!render::sketch_in_progress) {
        not_sketching();
        return;
    }
    // With no component being drawn, the last one is taken up again: a range from 5 to 9 gives 5
    // beads. Deleting and drawing then continue on it.
    if (sketch_component_beads == 0) {
        if (component_count == 0) {
            report_message("!No beads to delete.\n");
            return;
        }
        const Component& k = component_table[component_count - 1];
        sketch_component_beads = k.last_bead - k.first_bead + 1;
    }
    Component& k = component_table[component_count - 1];
    if (sketch_component_beads == 1) {
        component_count--;
        sketch_component_beads = 0;
    } else {
        // Without its last bead a closed component is open again, as its closing edge has gone.
        k.closed = 0;
        k.last_bead--;
        bead_next[k.last_bead] = k.first_bead;
        bead_prev[k.first_bead] = k.last_bead;
        sketch_component_beads--;
    }
    bead_count--;
    write_store_mirrors();
    redraw_view();
    // After the decrement bead_count equals the index of the removed bead: from 10 beads, number 9
    // goes.
    print_printf("Bead number #%d deleted.\n", bead_count);
    check_sketch_store("delete bead");
}

void delete_all_sketch_components() {
    if (!render::sketch_in_progress) {
        not_sketching();
        return;
    }
    // Remembered so that finish_sketch returns the view to its home position.
    saved.deleted_all = true;
    sketch_component_beads = 0;
    delete_all_components();
    redraw_view();
}

void toggle_hidden_sketch_components() {
    execute_command_string("hide toggle");
    redraw_view();
    print_output_text("\n\n *** click button again to toggle hidden components\n");
}

void finish_sketch() {
    if (!render::sketch_in_progress) return;
    using namespace model;
    execute_command_string("unhide all");
    // Raises 0 or a negative value to 11; a positive setting of the user is kept.
    if (sketch_auto_split && prm::stusplit < 1) prm::stusplit = 11;
    // Up to 3 beads are too few for a component here. The sketched one lies at the end of the
    // store, so lowering the two counts removes it; with 4 or more beads it is closed instead.
    if (sketch_component_beads >= 1 && sketch_component_beads <= 3) {
        bead_count -= sketch_component_beads;
        component_count--;
        sketch_component_beads = 0;
        write_store_mirrors();
        report_message("!last component deleted due to lack of beads");
    } else if (sketch_component_beads >= 4) {
        complete_sketch_component(1);
    }
    // Also ends a component that could not be closed, which then stays in the link as an open one.
    sketch_component_beads = 0;
    set_sketch_in_progress(0);
    set_interaction_mode(0);
    check_sketch_store("finish");
    // Restores what start_sketching saved with 0. The show mask and the drawing mode are set after
    // it, so their values are the ones that hold.
    save_restore_drawing_state(1);
    if (saved.deleted_all) set_view_home();
    set_show_mask(saved.show_mask);
    prm::trx = prm::try_ = 0;
    set_knot_drawing_mode(kBeadsAndCylinders);
    redraw_view();
    print_output_text("\n\n");
    if (prm::clas) {
        centre_link_on_bounding_box();
        print_output_text("centering link...  Click on `undo' button if you don't want it centered\n");
    }
    print_output_text(prm::stusplit > 0 ? "auto-splitting enabled, change `stusplit' to 0 if you don't want "
                                          "auto-splitting\n"
                                        : "auto-splitting disabled, change `stusplit' to a non-zero value if "
                                          "things get stuck during relaxation\n");
    reset_after_edit();
    if (prm::auto_colour)
        spread_component_hues();
    else
        auto_colour_components(0);
    check_sketch_store("End Game");
    prm::panic = saved.panic;
    execute_command_string("panel set Main");
}

// ---------------------------------------------------------------------------
// Keys

namespace {

// One lattice step from the last bead (a first bead at the origin on an empty link).
void step_bead(double dx, double dy, double dz) {
    print_printf("incr by %.0f %.0f %.0f to ", dx, dy, dz);
    // On an empty link the step adds two beads: the up arrow gives (0, 0, 0) and then (0, 1, 0).
    if (model::bead_count == 0) add_bead_at_point(0, 0, 0);
    // A copy and not a reference, so that adding a bead cannot change the start of the step.
    const Point last = model::bead_positions[model::bead_count - 1];
    add_bead_at_point(last.x + dx, last.y + dy, last.z + dz);
    redraw_view();
    const Point& now = model::bead_positions[model::bead_count - 1];
    print_printf("%.0f %.0f %.0f\n", now.x, now.y, now.z);
    set_user_activity_seen(true);
    take_undo_snapshot();
}

}  // namespace

void sketch_keyboard_up(unsigned char key, int, int) {
    switch (key) {
        case 'a': step_bead(0, 0, 1); break;
        case 'z': step_bead(0, 0, -1); break;
        case 'd':
            // Only with at least 3 beads; the number passed is that of the last bead but one, so 5
            // beads give "cut 3".
            if (model::bead_count > 2) {
                // Here and for `n` the snapshot comes before the command, so that undo can bring
                // back what it removes.
                set_user_activity_seen(true);
                take_undo_snapshot();
                execute_command_string(("cut " + std::to_string(model::bead_count - 2)).c_str());
                redraw_view();
            }
            break;
        case 'q':
        case 'w': redraw_view(); break;
        case 'n':
            set_user_activity_seen(true);
            take_undo_snapshot();
            execute_command_string("delete all");
            break;
        case 'u': execute_command_string("undo"); break;
        default: report_formatted("!unknown option `%c'", key); break;
    }
}

void sketch_special_up(int key, int, int) {
    switch (key) {
        case GLUT_KEY_LEFT: step_bead(-1, 0, 0); break;
        case GLUT_KEY_UP: step_bead(0, 1, 0); break;
        case GLUT_KEY_RIGHT: step_bead(1, 0, 0); break;
        case GLUT_KEY_DOWN: step_bead(0, -1, 0); break;
        case GLUT_KEY_PAGE_UP: step_bead(0, 0, 1); break;
        case GLUT_KEY_PAGE_DOWN: step_bead(0, 0, -1); break;
        default: break;  // the modifier presses among them
    }
}

void reset_sketch_settings() { sketch_threshold = 42; }

// ---------------------------------------------------------------------------
// Commands

namespace {

COMMAND_HANDLER(sketch_command) { start_sketching(); }
// Accepted as a command, but without any effect.
COMMAND_HANDLER(qq_command) {}

}  // namespace

void register_sketch_page();

void register_sketch_commands() {
    register_command("sketch", sketch_command);
    register_command("qq", qq_command);
    // Hands the two placement functions out as pointers, so that their users need not call them by
    // name.
    sketch_bead_adder = add_sketch_bead;
    sketch_plane_point = window_point_at_depth;
    InteractionModeCallbacks keys;
    // Only the release callbacks are set, so a step is made when a key is let go.
    keys.keyboard_up = sketch_keyboard_up;
    keys.special_up = sketch_special_up;
    set_interaction_mode_callbacks(kSketchMode, keys);
    register_sketch_page();
}
