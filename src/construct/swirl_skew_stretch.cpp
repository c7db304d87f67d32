/*
 * Rewrites the bead positions in place for three commands, whose handlers turn loosely typed
 * arguments into an axis and plain numbers for swirl_link, skew_link and stretch_link. Each of
 * these refuses non-finite numbers before it takes the undo snapshot, then moves the beads in one
 * pass and sets prm::dirty. swirl_axis is the one value kept here between calls: an accepted swirl
 * stores its axis there, and the letter a picks it up again.
 */
#include "construct/swirl_skew_stretch.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/geometry.h"

using namespace construct;

namespace construct {
Point swirl_axis{0, 1, 0};
}  // namespace construct

void reset_swirl_axis() { swirl_axis = Point{0, 1, 0}; }

namespace {

constexpr double kPi = 3.14159265358979323846;

// Returns a reference, so skew_link and stretch_link write through it. Any axis other than 0 or 1
// means z, so callers must keep to 0..2.
double& coordinate(Point& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The extent of the link's y range about the origin, for the "ends" forms; 0 after a
// report.
double swirl_extent() {
    if (model::component_count <= 0) {
        report_message("!nothing to swirl");
        return 0;
    }
    Point max_corner, min_corner;
    compute_link_bounding_box(max_corner, min_corner);
    // The farther end from the plane y = 0: for y from -3 to 5 this is 5. At the rate 45 / e the
    // bead at that end turns by 45 degrees.
    const double e = std::max(max_corner.y, -min_corner.y);
    if (e == 0) report_message("!extent is y-direction is zero, can't swirl");
    return e;
}

constexpr OptionRow<bool> kEndsWord[] = {{"ends", true}};

// `swirl` [AXIS|ends] [RATE]
COMMAND_HANDLER(swirl_command) {
    if (nargs == 0) {
        swirl_link('y', 1);
    } else if (nargs == 1) {
        if (args.option(1, kEndsWord)) {
            const double e = swirl_extent();
            if (e != 0) swirl_link('y', 45 / e);
        } else if (kinds[0] == kKindText) {
            swirl_link(words[1][0], 1);
        } else {
            swirl_link('y', doubles[0]);
        }
    } else if (nargs == 2) {
        const char first = words[1][0];
        if (args.option(1, kEndsWord)) {
            const double e = swirl_extent();
            if (e != 0) swirl_link('y', doubles[1] / e);
        } else if (std::isdigit((unsigned char)first) || first == '\\') {
            const int axis = ints[0];
            // A number outside 0..2 becomes '?', which swirl_link refuses as an unknown axis.
            swirl_link(axis >= 0 && axis <= 2 ? (char)('x' + axis) : '?', doubles[1]);
        } else {
            swirl_link(first, doubles[1]);
        }
    }
}

// `skew` [AXIS|FACTOR] [FACTOR]
COMMAND_HANDLER(skew_command) {
    if (model::component_count <= 0) return;
    const char first = args.word(1)[0];
    const bool named = first == 'x' || first == 'y' || first == 'z';
    double f = 2;
    if (args.count() == 1) {
        f = named ? 2 : args.real(1);
    } else if (args.count() == 2) {
        if (!named) {
            report_message("!bad value for parameter");
            return;
        }
        f = args.real(2);
    }
    skew_link(named ? first - 'x' : 2, f);
}

// `stretch` AXIS V1 V2 FACTOR
COMMAND_HANDLER(stretch_command) {
    const int axis = kinds[0] == kKindText ? words[1][0] - 'x' : ints[0];
    if (nargs < 4 || axis < 0 || axis > 2) {
        report_message("!Usage: stretch [x|y|z] v1 v2 factor");
        return;
    }
    stretch_link(axis, doubles[1], doubles[2], doubles[3]);
}

}  // namespace

void swirl_link(char letter, double rate) {
    Point axis;
    switch (letter) {
        case 'a': axis = swirl_axis; break;
        case 'r': point_random_unit(axis); break;
        case 'x': axis = Point{1, 0, 0}; break;
        case 'y': axis = Point{0, 1, 0}; break;
        case 'z': axis = Point{0, 0, 1}; break;
        default: report_formatted("!unknown axis `%c'", letter); return;
    }
    if (!std::isfinite(rate)) {
        report_message("!bad value for parameter");
        return;
    }
    // Stored only once letter and rate have passed, so a refused call keeps the earlier axis.
    swirl_axis = axis;
    Point p, q;
    point_perpendicular(p, axis);
    point_unit(p, p);
    // q, p and axis are perpendicular unit vectors, so the dot products below are coordinates that
    // can be multiplied back. Turning from q towards p is clockwise seen from the axis's tip,
    // which gives a positive rate its sense.
    point_cross(q, axis, p);
    if (prm::Debug)
        print_printf("swirling about the %c-axis (%.1f, %.1f, %.1f) by angle of %f degrees\n", letter, axis.x,
                     axis.y, axis.z, rate);
    take_undo_snapshot();
    for (int b = 0; b < model::bead_count; b++) {
        Point& bead = model::bead_positions[b];
        const double s = point_dot(bead, q), t = point_dot(bead, p), h = point_dot(bead, axis);
        const double angle = std::atan2(t, s) + rate * h * kPi / 180, r = std::sqrt(s * s + t * t);
        const double c = r * std::cos(angle), d = r * std::sin(angle);
        point_set(bead, q.x * c + p.x * d + axis.x * h, q.y * c + p.y * d + axis.y * h,
                  q.z * c + p.z * d + axis.z * h);
    }
    prm::dirty = 1;
}

void skew_link(int c, double f) {
    if (model::component_count <= 0) return;
    if (!std::isfinite(f)) {
        report_message("!bad value for parameter");
        return;
    }
    if (prm::Debug) print_printf("skewing by %f in %d direction\n", f, c);
    Point max_corner, min_corner;
    compute_link_bounding_box(max_corner, min_corner);
    // Coordinate c itself is not changed by the loop, so this range stays valid throughout. A zero
    // range is refused because k divides by it.
    const double lo = coordinate(min_corner, c), hi = coordinate(max_corner, c);
    if (hi - lo == 0) {
        report_message("!range is zero, ignoring");
        return;
    }
    take_undo_snapshot();
    for (int b = 0; b < model::bead_count; b++) {
        Point& bead = model::bead_positions[b];
        // With lo = 0, hi = 4 and f = 2, a bead at 1 gets k = 1.25 and one at 4 gets k = 2. The
        // scaling is about the coordinate axis, not the link's centre.
        const double k = 1 + (f - 1) * (coordinate(bead, c) - lo) / (hi - lo);
        for (int other = 0; other < 3; other++)
            if (other != c) coordinate(bead, other) *= k;
    }
    prm::dirty = 1;
}

void stretch_link(int axis, double v1, double v2, double factor) {
    if (!std::isfinite(v1) || !std::isfinite(v2) || !std::isfinite(factor)) {
        report_message("!bad value for parameter");
        return;
    }
    double a = v1, b = v2, s = 1;
    // For v1 > v2 the axis is mirrored, so a <= b holds and v1 remains the fixed face. With v1 =
    // 3, v2 = 1 and factor 2, x = 2 becomes g = -2, then -1, and returns as x = 1.
    if (a > b) a = -v1, b = -v2, s = -1;
    take_undo_snapshot();
    for (int n = 0; n < model::bead_count; n++) {
        double& x = coordinate(model::bead_positions[n], axis);
        double g = s * x;
        // Both formulas agree at g = b, so the link does not tear there. With a = 1, b = 3 and
        // factor 2, g = 2 goes to 3 and g = 5 to 7; below a nothing moves.
        if (g > b)
            g += (b - a) * (factor - 1);
        else if (g >= a)
            g = a + (g - a) * factor;
        x = s * g;
    }
    prm::locdirty = 1;
    prm::dirty = 1;
}

void register_swirl_skew_stretch_commands() {
    register_command("skew", skew_command);
    register_command("swirl", swirl_command);
    register_command("stretch", stretch_command);
}
