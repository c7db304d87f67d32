/*
 * Bends the whole link by mapping each bead position through a formula: into a ring, between
 * annuli, from a rectangle to an annulus, or along a closed path. The path version needs two
 * steps: install_warping_link copies the two components of the current link into warp_side_a and
 * warp_side_b, and warp_along_path later carries whatever link is then in the store along them.
 * warp_kind chooses how that second step builds its frames and may be set before or after the
 * installation. The warp command parses the arguments and passes them to these functions.
 */
#include "construct/warp.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/geometry.h"

using namespace construct;

namespace construct {

// The two sides have equal length, and point i of one faces point i of the other. Empty sides mean
// that nothing is installed.
std::vector<Point> warp_side_a;
std::vector<Point> warp_side_b;
// Length of the closed line through the midpoints of the two sides; the two conformal kinds scale
// their cross-section by it.
double warp_path_length = 0;
WarpKind warp_kind = WarpKind::conformal;

}  // namespace construct

namespace {

constexpr double kTwoPi = 2 * M_PI;

Point sub(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }
Point mid(const Point& a, const Point& b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
Point cross(const Point& a, const Point& b) {
    return Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(const Point& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// a / |a|; false for a zero (or not finite) vector
bool unit(const Point& a, Point& out) {
    const double l = length(a);
    // On failure out is left unwritten, so a caller that ignores the result must have ruled this
    // case out beforehand.
    if (!(l > 1e-12) || !std::isfinite(l)) return false;
    out = Point{a.x / l, a.y / l, a.z / l};
    return true;
}

}  // namespace

const char* warp_kind_name(WarpKind kind) {
    switch (kind) {
        case WarpKind::boundary: return "boundary";
        case WarpKind::bbconformal: return "bbconformal";
        default: return "conformal";
    }
}

void set_warp_kind(WarpKind kind) { warp_kind = kind; }

void link_radial_range(double& rmin, double& rmax) {
    rmin = rmax = 0;
    for (int b = 0; b < model::bead_count; b++) {
        const double r = std::hypot(model::bead_positions[b].x, model::bead_positions[b].y);
        // The first bead sets both limits; without beads they stay 0.
        if (b == 0 || r < rmin) rmin = r;
        if (b == 0 || r > rmax) rmax = r;
    }
}

bool roll_link_into_ring(double gap) {
    Point hi, lo;
    compute_link_bounding_box(hi, lo);
    // The width plus gap becomes the circumference, so the gap keeps the first and last columns
    // from landing at the same angle. With width 9 and gap 1, a step of 2.5 in x is a quarter turn
    // and the ring's radius at z = 0 is 10 / (2 pi), about 1.59.
    const double p = (hi.x - lo.x) + gap;
    if (!(std::fabs(p) > 0) || !std::isfinite(p)) {
        report_message("!the strip has no width to roll");
        return false;
    }
    for (int b = 0; b < model::bead_count; b++) {
        const Point q = model::bead_positions[b];
        const double a = kTwoPi * q.x / p, r = q.z + p / kTwoPi;
        model::bead_positions[b] = Point{std::sin(a) * r, q.y, std::cos(a) * r};
    }
    prm::dirty = 1;
    return true;
}

bool install_warping_link() {
    // The old path is dropped before the check, so after a refused installation warp_along_path
    // finds nothing installed.
    warp_side_a.clear();
    warp_side_b.clear();
    warp_path_length = 0;
    if (model::component_count != 2 || component_bead_count(0) != component_bead_count(1)) {
        report_message("!Can't use that thing as warping link.");
        return false;
    }
    const int n = component_bead_count(0);
    std::vector<Point> a(n), b(n);
    for (int i = 0; i < n; i++) {
        a[i] = model::bead_positions[model::component_table[0].first_bead + i];
        b[i] = model::bead_positions[model::component_table[1].first_bead + i];
    }
    double l = 0;
    // The index wraps, so the segment from the last midpoint back to the first is counted as well.
    for (int i = 0; i < n; i++) l += length(sub(mid(a[i], b[i]), mid(a[(i + 1) % n], b[(i + 1) % n])));
    if (prm::verbose > 1) print_printf("warp path length is %.2f, (bytes = %d)\n", l, 48 * n);
    warp_side_a = std::move(a);
    warp_side_b = std::move(b);
    warp_path_length = l;
    return true;
}

bool warp_along_path() {
    const int n = static_cast<int>(warp_side_a.size());
    if (n == 0) {
        report_message("!nothing installed as warping link");
        return false;
    }
    double rmin, rmax;
    link_radial_range(rmin, rmax);
    // The circle halfway between the innermost and outermost beads is the one laid on the path.
    // Except for the boundary kind the scale s divides by it, hence the check for a positive
    // value.
    const double cmid = (rmin + rmax) / 2;
    const WarpKind kind = warp_kind;
    if (kind != WarpKind::boundary && !(cmid > 0)) {
        report_message("!the link lies on the z axis: nothing to carry along the path");
        return false;
    }
    // every frame is checked before any bead moves
    for (int i = 0; i < n; i++) {
        const int j = (i + 1) % n;
        const Point e2 = kind == WarpKind::boundary
                             ? sub(warp_side_a[j], warp_side_a[i])
                             : sub(mid(warp_side_a[j], warp_side_b[j]), mid(warp_side_a[i], warp_side_b[i]));
        Point e;
        if (!unit(e2, e)) {
            report_message("!the warping link has coincident path points");
            return false;
        }
        const Point across = sub(warp_side_b[i], warp_side_a[i]);
        // These are the directions that the bead loop normalises without looking at the result of
        // unit. The bbconformal kind takes z as its third direction, so it fails where the path
        // runs parallel to z; the other kinds need sides that are apart and do not run along the
        // path.
        const bool frame = kind == WarpKind::bbconformal ? unit(cross(e2, z_axis), e)
                                                         : unit(across, e) && unit(cross(across, e2), e);
        if (!frame) {
            report_message("!the warping link's sides give no frame (they meet or run along the path)");
            return false;
        }
    }
    take_undo_snapshot();
    if (prm::verbose > 1) print_printf("using %s warping\n", warp_kind_name(kind));
    const double r0 = kind == WarpKind::boundary ? rmin : cmid;
    // For the boundary kind this maps rmin..rmax to 0..1, from side a to side b. If all beads have
    // the same radius, 1 avoids a division by zero and the link lies on side a.
    const double k = kind == WarpKind::boundary && rmax != rmin ? 1 / (rmax - rmin) : 1;
    // The cross-section grows as much as the middle circle does when laid on the path: length 20
    // pi and cmid = 2 give s = 5, so a bead 0.1 outside the circle ends 0.5 from the path.
    const double s = kind == WarpKind::boundary ? 1 : warp_path_length / (kTwoPi * cmid);
    for (int b = 0; b < model::bead_count; b++) {
        const Point q = model::bead_positions[b];
        double angle = std::atan2(q.y, q.x);
        if (angle < 0) angle += kTwoPi;
        // Slightly less than n keeps a full turn inside the last segment. With n = 8, a quarter
        // turn gives u = 1.9999975, so i = 1 and t is almost 1, which is practically path point 2.
        const double u = angle * (n - 0.00001) / kTwoPi;
        int i = static_cast<int>(u);
        if (i >= n) i = n - 1;
        const int j = (i + 1) % n;
        const double t = u - i, c = (std::hypot(q.x, q.y) - r0) * k;
        const Point &ai = warp_side_a[i], &bi = warp_side_b[i];
        Point out;
        if (kind == WarpKind::boundary) {
            // e1 and e2 keep their full lengths, so c and t are fractions of the strip's width and
            // of the segment. Only e3 is a unit vector, and z enters unscaled.
            const Point e1 = sub(bi, ai), e2 = sub(warp_side_a[j], ai);
            Point e3;
            unit(cross(e1, e2), e3);
            out = Point{ai.x + c * e1.x + t * e2.x + q.z * e3.x, ai.y + c * e1.y + t * e2.y + q.z * e3.y,
                        ai.z + c * e1.z + t * e2.z + q.z * e3.z};
        } else {
            const Point mi = mid(ai, bi), e2 = sub(mid(warp_side_a[j], warp_side_b[j]), mi);
            Point e1, e3;
            if (kind == WarpKind::conformal) {
                unit(sub(bi, ai), e1);
                unit(cross(e1, e2), e3);
            } else {
                // The cross-section's height stays vertical here, and its width is horizontal, at
                // right angles to the path segment.
                e3 = z_axis;
                unit(cross(e2, e3), e1);
            }
            out = Point{mi.x + c * s * e1.x + t * e2.x + q.z * s * e3.x,
                        mi.y + c * s * e1.y + t * e2.y + q.z * s * e3.y,
                        mi.z + c * s * e1.z + t * e2.z + q.z * s * e3.z};
        }
        model::bead_positions[b] = out;
    }
    prm::locdirty = prm::dirty = 1;
    return true;
}

bool warp_annulus_to_annulus(double r1, double r2, double s1, double s2) {
    // r1 and r2 - r1 are divisors below, so neither may be zero.
    if (r1 == 0 || r1 == r2 || !std::isfinite(r1) || !std::isfinite(r2) || !std::isfinite(s1) ||
        !std::isfinite(s2)) {
        report_message("!Bad values for arguments.");
        return false;
    }
    take_undo_snapshot();
    for (int b = 0; b < model::bead_count; b++) {
        Point& q = model::bead_positions[b];
        const double r = std::hypot(q.x, q.y);
        double nr;
        // Three linear pieces that meet at r1 and r2. Mapping 1..3 to 2..6 sends radius 0.5 to 1,
        // 2 to 4 and 5 to 8; beyond r2 the link is only shifted outwards or inwards.
        if (r < r1)
            nr = r * s1 / r1;
        else if (r < r2)
            nr = s1 + (r - r1) * (s2 - s1) / (r2 - r1);
        else
            nr = r - r2 + s2;
        // A bead on the z axis has no direction to move in and stays where it is.
        if (r > 0) {
            q.x *= nr / r;
            q.y *= nr / r;
        }
    }
    reset_after_edit();
    prm::locdirty = prm::dirty = 1;
    return true;
}

void warp_rectangle_to_annulus(double x0, double y0, double x1, double y1, double r0, double factor) {
    for (int b = 0; b < model::bead_count; b++) {
        Point& q = model::bead_positions[b];
        // The height y0..y1 becomes one full turn and the middle of x0..x1 lands on radius r0. The
        // caller must make sure that y0 and y1 differ.
        const double rho = (q.x - (x0 + x1) / 2) * factor + r0, phi = (q.y - y0) * kTwoPi / (y1 - y0);
        q.x = rho * std::cos(phi);
        q.y = rho * std::sin(phi);
    }
    reset_after_edit();
    prm::dirty = 1;
}

void warp_lorenz(const double (&v)[8]) {
    if (prm::verbose >= 2)
        print_printf("Warping along %f %f %f %f %f %f %f\n", v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    for (int b = 0; b < model::bead_count; b++) {
        Point& q = model::bead_positions[b];
        const double phi = v[2] * q.x + v[3], rho = v[0] * q.y + v[1];
        const double ny = rho * std::sin(phi) + v[5], nx = rho * std::cos(phi) + v[4];
        // The old z is discarded. Where ny is positive, the height rises linearly from v[6] and
        // levels off at ny = 0.2; ny = 0.1 gives v[6] plus half of v[7].
        q = Point{nx, ny, ny > 0 ? std::fmin(1.0, 5 * ny) * v[7] + v[6] : 0.0};
    }
    prm::locdirty = prm::dirty = 1;
}

namespace {

enum class WarpOption {
    roll,
    install,
    along,
    rec2ann,
    ann2ann,
    sannulus,
    xlorenz,
    ylorenz,
    conformal,
    bbconformal,
    boundary
};
constexpr OptionRow<WarpOption> kWarpOptions[] = {
    {"x", WarpOption::roll, OptionMatch::exact},
    {"y", WarpOption::roll, OptionMatch::exact},
    {"z", WarpOption::roll, OptionMatch::exact},
    {"install", WarpOption::install},
    {"along", WarpOption::along},
    {"about", WarpOption::along},
    {"rec2ann", WarpOption::rec2ann},
    {"ann2ann", WarpOption::ann2ann},
    {"sannulus", WarpOption::sannulus},
    {"xlorenz", WarpOption::xlorenz},
    {"ylorenz", WarpOption::ylorenz},
    {"conformal", WarpOption::conformal},
    {"bbconformal", WarpOption::bbconformal},
    {"boundary", WarpOption::boundary},
};

void rectangle_to_annulus_command(const CommandArgs& args) {
    // Counts the numbers after the option word. Two or three of them would leave the rectangle
    // incomplete.
    int m = args.count() - 1;
    if (m == 2 || m == 3) {
        report_message("!bad use of this command");
        return;
    }
    double x0, y0, x1, y1;
    if (m <= 1) {
        Point hi, lo;
        compute_link_bounding_box(hi, lo);
        const double g = args.real(2);
        x0 = lo.x;
        x1 = hi.x;
        // Half the gap is added at each end, so the lowest and highest beads do not meet when y
        // closes into a circle.
        y0 = lo.y - g / 2;
        y1 = hi.y + g / 2;
        // From here on the bounding box counts as a rectangle given without R0 and W.
        m = 4;
    } else {
        x0 = args.real(2);
        y0 = args.real(3);
        x1 = args.real(4);
        y1 = args.real(5);
    }
    if (x0 == x1 || y0 == y1) {
        report_message("!bad values for rectangle");
        return;
    }
    take_undo_snapshot();
    // By default the middle circle is twice as long as the rectangle is high, but its radius is at
    // least half the width, so the inner edge does not cross the centre.
    const double r0 = m == 4 ? std::fmax((y1 - y0) / M_PI, (x1 - x0) / 2) : args.real(6);
    const double factor = m >= 6 ? args.real(7) / (x1 - x0) : 1;
    warp_rectangle_to_annulus(x0, y0, x1, y1, r0, factor);
}

}  // namespace

// `warp` x|y|z [G] | install | along | rec2ann [X0 Y0 X1 Y1 [R0 [W]]] | ann2ann R1 R2 S1 [S2]
// | sannulus F | xlorenz | ylorenz | conformal | bbconformal | boundary
COMMAND_HANDLER(warp_command) {
    const std::optional<WarpOption> option = args.option(1, kWarpOptions, "!unknown warping option `%s'");
    if (!option) return;
    switch (*option) {
        case WarpOption::roll: roll_link_into_ring(args.count() >= 2 ? args.real(2) : 1.0); break;
        case WarpOption::install: install_warping_link(); break;
        case WarpOption::along: warp_along_path(); break;
        case WarpOption::rec2ann: rectangle_to_annulus_command(args); break;
        case WarpOption::ann2ann: {
            const int m = args.count() - 1;
            if (m <= 2) {
                report_message("!Needs more arguments.");
                return;
            }
            const double r1 = args.real(2), r2 = args.real(3), s1 = args.real(4);
            // Without S2 the ring keeps its thickness: R1 = 1, R2 = 3 and S1 = 4 give S2 = 6.
            warp_annulus_to_annulus(r1, r2, s1, m == 3 ? s1 + r2 - r1 : args.real(5));
            break;
        }
        case WarpOption::sannulus: {
            double rmin, rmax;
            link_radial_range(rmin, rmax);
            // The limits are widened by a factor of 1.001 so that beads at rmin and rmax fall
            // inside the ring. The middle radius is kept and the thickness is multiplied by the
            // argument: 1..3 with 0.5 becomes about 1.5..2.5. A bead on the z axis makes r1 zero,
            // which warp_annulus_to_annulus refuses.
            const double r2 = rmax * 1.001, r1 = rmin / 1.001, c = (r1 + r2) / 2,
                         d = (r2 - r1) * args.real(2) / 2;
            warp_annulus_to_annulus(r1, r2, c - d, c + d);
            break;
        }
        case WarpOption::xlorenz:
        case WarpOption::ylorenz: {
            const double r = prm::R_torus, d = prm::d_torus, close = prm::close;
            if (*option == WarpOption::xlorenz) {
                // Here y from 0 to 1 becomes the radius from d to r, and x from 0 to 1 one turn.
                // The shift by -(r + d) / 2 puts the middle of the band at the origin for x = 0.
                const double v[8] = {r - d, d, -kTwoPi, 0, (d - r) / 2 - d, 0, 0, 2 * close};
                warp_lorenz(v);
            } else {
                // The counterpart turns the other way round a centre on the opposite side. At x =
                // 0 it puts y = 0..1 on the same segment, from (d - r) / 2 to (r - d) / 2, so the
                // two pieces line up there.
                const double v[8] = {d - r, r, kTwoPi, M_PI, (r - d) / 2 + d, 0, 0, -2 * close};
                warp_lorenz(v);
            }
            break;
        }
        // The three kinds only store a choice; no bead moves until the next `warp along`.
        case WarpOption::conformal: set_warp_kind(WarpKind::conformal); break;
        case WarpOption::bbconformal: set_warp_kind(WarpKind::bbconformal); break;
        case WarpOption::boundary: set_warp_kind(WarpKind::boundary); break;
    }
}

void register_warp_commands() { register_command("warp", warp_command); }
