// The spin plane (`splane` and its drawer among the special elements) and the twist
// preview of `tscheck`.
#include "fourd/spin_plane.h"

#include <cmath>
#include <vector>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/window_requests.h"
#include "fourd/fourd.h"
#include "fourd/spin_state.h"
#include "fourd/spun_surface.h"
#include "model/bead_store.h"
#include "render/drawing_hooks.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/specials.h"
#include "render/text_strings.h"
#include "ui/interaction_modes.h"
#include "ui/windows.h"

using namespace fourd;

namespace {

constexpr double kTwoPi = 2 * M_PI;

Point plus(const Point& a, const Point& b) { return Point{a.x + b.x, a.y + b.y, a.z + b.z}; }
Point minus(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }
Point times(const Point& a, double s) { return Point{a.x * s, a.y * s, a.z * s}; }
Point cross(const Point& a, const Point& b) {
    return Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point unit(const Point& v) {
    const double length = std::sqrt(dot(v, v));
    if (length == 0) return v;
    return Point{v.x / length, v.y / length, v.z / length};
}

// The preview of `tscheck`: the beads of its stretch as they were, the period and the
// program-clock start, and the idle callback it replaced (put back at its end).
struct TwistPreview {
    bool running = false;
    int first = 0;
    int beads_at_start = 0;
    // The beads before the twist. Each frame is computed from these and not from the last frame,
    // so rounding does not build up and the end restores them exactly.
    std::vector<Point> saved;
    double period = 2;
    double start = 0;
    void (*replaced_idle)() = nullptr;
};
TwistPreview preview;

void redisplay_view() {
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

// Puts the stretch back (when the link still has the beads it had) and the replaced
// idle callback with it.
void end_twist_preview() {
    // With a different bead count the saved indices may name other beads or none, so the saved
    // positions are dropped.
    if (model::bead_count == preview.beads_at_start)
        for (size_t k = 0; k < preview.saved.size(); k++)
            model::bead_positions[preview.first + (int)k] = preview.saved[k];
    preview.running = false;
    install_idle_callback(preview.replaced_idle);
    preview.replaced_idle = nullptr;
}

void draw_plane_square() {
    const SpinFrame& f = spin_frame;
    const double r = prm::p4dw;
    // The corners lie at distance r along plus and minus in_plane and axis in turn, so r is half
    // the diagonal: r = 1 gives sides of about 1.41.
    hook_begin_polygon();
    hook_normal(f.normal);
    hook_vertex(plus(f.centre, times(f.in_plane, r)));
    hook_vertex(plus(f.centre, times(f.axis, r)));
    hook_vertex(minus(f.centre, times(f.in_plane, r)));
    hook_vertex(minus(f.centre, times(f.axis, r)));
    hook_end_polygon();
    for (const Point& direction : {f.normal, f.in_plane, f.axis})
        draw_arrow(f.centre, direction, prm::nsegments, 0.3 * r, 26, 77, 122, 45);
}

}  // namespace

int reduce_spin_plane_bead(int b, int count) {
    if (count <= 0) return 0;
    // Division truncates towards zero, so the added multiple makes b positive: with count 10, -1
    // gains 10 and gives 9, while -25 gains 30 and gives 5.
    if (b < 0) b += (1 - b / count) * count;
    return b % count;
}

void set_spin_plane(std::optional<SpinPlaneChoice> choice) {
    if (!choice) {
        print_printf("Current spin plane beads: %d %d   angle: %.2f\n", spin_plane_beads[0],
                     spin_plane_beads[1], prm::p4dspangle);
        return;
    }
    const int count = model::bead_count;
    if (count <= 0) {
        report_message("!no beads");
        return;
    }
    set_show_mask("+spin");
    if (choice->angle) prm::p4dspangle = *choice->angle;
    const int first = reduce_spin_plane_bead(choice->first, count);
    int second = reduce_spin_plane_bead(choice->second, count);
    // The axis runs through both beads, so they must differ: 3 and 3 of 10 beads become 3 and 5.
    if (first == second) second = (first + 2) % count;
    spin_plane_beads[0] = first;
    spin_plane_beads[1] = second;
    prm::dirty = 1;
    if (first != spin_plane_beads_applied[0] || second != spin_plane_beads_applied[1])
        spun_surface.needs_respin = 1;
    spin_plane_beads_applied[0] = first;
    spin_plane_beads_applied[1] = second;
    spin_surface_from_file = 0;
    // With graphics off no window redraw will come to work out the frame, so it is done at once.
    if (!core::graphics_on) draw_spin_plane();
}

// Works out the shared spin frame as well as drawing it, and sets the valid flag that
// spin_plane_geometry_4d tests. With graphics on it returns early while the 4-D scene is shown,
// and the frame then stays as it was.
void draw_spin_plane() {
    const int count = model::bead_count;
    if (count <= 0) return;
    if (core::graphics_on && render::knot_drawing_mode == kDrawFourDScene) return;
    int& first = spin_plane_beads[0];
    int& second = spin_plane_beads[1];
    first = reduce_spin_plane_bead(first, count);
    second = reduce_spin_plane_bead(second, count);
    if (first == second) second = (first + 1) % count;
    if (core::graphics_on) call_display_list(1);

    SpinFrame& f = spin_frame;
    const Point& q = model::bead_positions[first];
    const Point& r = model::bead_positions[second];
    const Point s = minus(q, r);
    f.axis = unit(s);
    Point perpendicular;
    point_perpendicular(perpendicular, s);
    const Point p = unit(perpendicular);
    const Point p2 = unit(cross(p, s));
    const double alpha = prm::p4dspangle * M_PI / 180;
    // p and p2 are unit vectors at right angles to the axis, so the angle turns the normal around
    // it: 0 gives p, 90 gives p2. The cross product below is then of unit length without another
    // call of unit.
    f.normal = plus(times(p, std::cos(alpha)), times(p2, std::sin(alpha)));
    f.in_plane = cross(f.axis, f.normal);
    f.centre = times(plus(q, r), 0.5);

    if (core::graphics_on && !core::exhibit_mode) draw_plane_square();
    spin_plane_valid = 1;
    spun_surface.needs_respin = 1;
    // the arc leaves its first bead towards the positive side of the plane
    const int t = model::bead_next[first];
    // Both chosen beads lie in the plane, so the sign of this product tells on which side the
    // first bead's next neighbour lies. A neighbour in the plane or behind it makes the second
    // bead the start of the arc.
    if (dot(minus(model::bead_positions[t], f.centre), f.normal) > 0) {
        f.first_arc_bead = first;
        f.last_arc_bead = second;
    } else {
        f.first_arc_bead = second;
        f.last_arc_bead = first;
    }
    spin_surface_from_file = 0;
    // Spreads 260 units of hue over the link: 100 beads give steps of 2.6.
    spun_surface.latitude_hue_increment = 260.0 / count;
}

bool spin_plane_geometry_4d(Point* centre, Point* normal, Point* axis) {
    // Without a valid plane the three outputs are left untouched, so the result must be tested
    // first.
    if (!spin_plane_valid) return false;
    *centre = spin_frame.centre;
    *normal = spin_frame.normal;
    *axis = spin_frame.axis;
    return true;
}

// ---------------------------------------------------------------------------
// The twist preview

void twist_spin_check(std::optional<double> seconds) {
    if (!core::graphics_on) return;
    if (model::component_count == 0) {
        print_output_text("Nothing to twist spin check!\n");
        return;
    }
    // a preview still running ends first: its beads back, its idle callback kept
    if (preview.running && installed_idle_callback() == twist_spin_check_idle_func) {
        // Without this branch a second call would save the preview's own callback as the one to
        // put back. The pointer is copied first because end_twist_preview clears it.
        void (*replaced)() = preview.replaced_idle;
        end_twist_preview();
        preview.replaced_idle = replaced;
    } else {
        preview.replaced_idle = installed_idle_callback();
    }
    preview.period = seconds && *seconds > 0 ? *seconds : 2;
    set_up_twist_spinning();
    const int n = model::bead_count;
    // The range is clamped to the link and leaves out its end; if it is empty, the preview runs
    // its time without moving a bead.
    int first = prm::tsba < 0 ? 0 : prm::tsba, end = prm::tsbb > n ? n : prm::tsbb;
    preview.first = first;
    preview.beads_at_start = n;
    preview.saved.clear();
    for (int i = first; i < end; i++) preview.saved.push_back(model::bead_positions[i]);
    preview.start = program_clock_seconds();
    preview.running = true;
    install_idle_callback(twist_spin_check_idle_func);
    print_output_text("\n\n *** Twisting ... (wait until done)\n\n");
}

void twist_spin_check_idle_func() {
    if (!preview.running) return;
    // One period is one full turn: with 2 seconds, half a second gives pi / 2.
    const double phi = (program_clock_seconds() - preview.start) * kTwoPi / preview.period;
    if (phi > kTwoPi || model::bead_count != preview.beads_at_start) {
        end_twist_preview();
        print_output_text("\n *** Done twisting!\n\n");
    } else {
        const SpinFrame& f = spin_frame;
        for (size_t k = 0; k < preview.saved.size(); k++) {
            Point t;
            twist_spin_adjust(t, spin_frame_coordinates(preview.saved[k]), phi);
            // Turns frame coordinates back into space: x runs along in_plane, y along axis and z
            // along normal, counted from the centre.
            const Point moved =
                plus(plus(plus(times(f.in_plane, t.x), times(f.axis, t.y)), times(f.normal, t.z)), f.centre);
            model::bead_positions[preview.first + (int)k] = moved;
        }
    }
    // Also asked for after the end, so that the restored beads are shown.
    redisplay_view();
}

bool twist_preview_running() { return preview.running; }

// ---------------------------------------------------------------------------
// Commands

// `splane [B1 B2 [ANGLE]]`
static COMMAND_HANDLER(splane_command) {
    // A single bead number is not enough for a plane and is treated like none: the present plane
    // is printed.
    if (args.count() < 2) {
        set_spin_plane(std::nullopt);
        return;
    }
    std::optional<double> angle;
    if (args.count() >= 3) angle = args.real(3);
    set_spin_plane(SpinPlaneChoice{args.integer(1), args.integer(2), angle});
}

// `tscheck [SECONDS]`
static COMMAND_HANDLER(tscheck_command) {
    std::optional<double> seconds;
    if (args.count() >= 1) seconds = args.real(1);
    twist_spin_check(seconds);
}

void register_spin_plane_commands() {
    render::special_element_slots.spin_plane = draw_spin_plane;
    register_command("splane", splane_command);
    register_command("tscheck", tscheck_command);
}
