/*
 * Builds circles and torus knots or links by writing beads just past model::bead_count and then
 * turning them into components with add_component_from_new_beads. The constructions settle and
 * check their values first, then reserve space, and only after that delete old components when
 * prm::new_ asks for it, so a refusal leaves the link alone. A torus type comes from the caller,
 * from a random draw or from its rank in an enumeration by crossing number. The tube's
 * cross-section is read through the shared pair profile_cos and profile_sin, which
 * select_torus_profile switches together.
 */
#include "construct/torus.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "construct/construction_room.h"
#include "construct/rigid_motions.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/scene_meta.h"
#include "model/snapshots.h"
#include "model/store_edit.h"

using namespace construct;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoOverPi = 0.6366197723675814;

// asin(sin(x)) folds any angle into -pi/2..pi/2 along straight lines, and the factor 2/pi scales
// that to -1..1. For example, triangle_wave_sin(pi/4) is 0.5.
double triangle_wave_cos(double x) { return std::asin(std::sin(x + kPi / 2)) * kTwoOverPi; }
double triangle_wave_sin(double x) { return std::asin(std::sin(x)) * kTwoOverPi; }
double square_wave_cos(double x) { return triangle_wave_cos(x) > 0 ? 1.0 : -1.0; }
// Zero counts as the low side, so square_wave_sin(0) is -1 and the wave has no value between -1
// and 1.
double square_wave_sin(double x) { return triangle_wave_sin(x) > 0 ? 1.0 : -1.0; }
// The angle is squared, so unlike the other pairs this one does not repeat every 2 pi: the number
// of turns already made changes the result.
double chirp_wave_cos(double x) { return std::asin(std::sin(x * x + kPi / 2)) * kTwoOverPi; }
double chirp_wave_sin(double x) { return std::asin(std::sin(x * x)) * kTwoOverPi; }
double plain_cos(double x) { return std::cos(x); }
double plain_sin(double x) { return std::sin(x); }

// A uniform integer from a to b, both included, in either order (one draw).
long long random_in_closed_range(long long a, long long b) {
    // Callers pass ranges such as p..3p with a negative p, where the second end is the lower one.
    const long long lo = std::min(a, b), hi = std::max(a, b);
    const double u = random_next_uniform();
    const long long k = lo + (long long)std::floor((double)(hi - lo + 1) * u);
    // Keeps the result in range even if the product rounds up to the full width. For 2..8 and u =
    // 0.5 the draw is 2 + floor(3.5) = 5.
    return std::min(k, hi);
}

// Torus knot pairs (p, q), 2 <= p <= q, with crossing number q (p - 1) <= c: for each
// d = p - 1 the q from d + 1 to c / d.
long long pairs_up_to_crossing_number(long long c) {
    long long count = 0;
    // The loop bound is the same as c / d >= d + 1, so each d adds at least one pair. For c = 6, d
    // = 1 adds 5 and d = 2 adds 1, which makes 6.
    for (long long d = 1; d * (d + 1) <= c; d++) count += c / d - d;
    return count;
}

// Decimal digits of a 128-bit count (bead totals of absurd torus types).
std::string wide_count_text(unsigned __int128 n) {
    std::string digits;
    // The body runs once even for zero, so 0 gives "0" and not an empty string.
    do {
        digits.insert(digits.begin(), char('0' + (int)(n % 10)));
        n /= 10;
    } while (n);
    return digits;
}

}  // namespace

namespace construct {
ProfileFunction profile_cos = plain_cos;
ProfileFunction profile_sin = plain_sin;
}  // namespace construct

void select_torus_profile(int n) {
    switch (n) {
        case 0: profile_cos = plain_cos, profile_sin = plain_sin; break;
        case 1: profile_cos = triangle_wave_cos, profile_sin = triangle_wave_sin; break;
        case 2: profile_cos = square_wave_cos, profile_sin = square_wave_sin; break;
        case 3: profile_cos = chirp_wave_cos, profile_sin = chirp_wave_sin; break;
        default: report_formatted_int("!unknown option `%d'", n); break;
    }
}

void reset_torus_settings() { select_torus_profile(0); }

bool torus_knot_type_by_index(long long n, long long& p, long long& q) {
    if (n < 1 || n > kMaxTorusKnotIndex) return false;
    if (n == 1) {
        p = q = 1;
        return true;
    }
    // The smallest crossing number c whose pairs reach rank n - 1, by bisection over
    // the count of pairs up to c; then the rank inside c in the order of p.
    const long long rank = n - 1;
    // Throughout the search the count at lo is below rank and the count at hi reaches it; the
    // count at 1 is 0. When the two are neighbours, hi is the smallest crossing number that
    // reaches the rank.
    long long lo = 1, hi = 2;
    while (pairs_up_to_crossing_number(hi) < rank) hi *= 2;
    while (hi - lo > 1) {
        const long long mid = lo + (hi - lo) / 2;
        (pairs_up_to_crossing_number(mid) >= rank ? hi : lo) = mid;
    }
    const long long c = hi;
    // The rank among pairs with exactly c crossings, one for each divisor d of c within the loop
    // bound. For n = 7 the rank is 6 and c is 6; five crossings account for 4 pairs, so left is 2,
    // d = 1 is passed over and d = 2 gives (3, 3).
    long long left = rank - pairs_up_to_crossing_number(c - 1);
    for (long long d = 1; d * (d + 1) <= c; d++) {
        if (c % d != 0) continue;
        if (--left == 0) {
            p = d + 1;
            q = c / d;
            return true;
        }
    }
    return false;
}

bool construct_unknot(int nbeads, const Point& u, const Point& v, const Point& centre, double radius) {
    if (nbeads < 3) {
        report_message("!bad value for parameter");
        return false;
    }
    const double values[] = {radius, centre.x, centre.y, centre.z, u.x, u.y, u.z, v.x, v.y, v.z};
    for (double value : values)
        if (!std::isfinite(value)) {
            report_message("!bead coordinates must stay finite numbers");
            return false;
        }
    // Space is reserved before the snapshot and the deletion, so a refusal changes nothing.
    if (!reserve_construction_space(nbeads, 1, prm::new_ != 0)) return false;
    take_undo_snapshot();
    if (prm::new_) delete_all_components();
    if (prm::verbose > 1) print_printf("constructing unknot with %d beads and radius %f\n", nbeads, radius);
    const double step = 2 * kPi / nbeads;
    for (int i = 0; i < nbeads; i++) {
        const double t = i * step, c = std::cos(t), s = std::sin(t);
        // bead_count is read here, after a possible deletion, so the new beads follow whatever
        // components remain.
        Point& b = model::bead_positions[model::bead_count + i];
        b.x = centre.x + radius * (c * u.x + s * v.x);
        b.y = centre.y + radius * (c * u.y + s * v.y);
        b.z = centre.z + radius * (c * u.z + s * v.z);
    }
    add_component_from_new_beads(nbeads, 1);
    return true;
}

namespace {
constexpr OptionRow<bool> kRandomWord[] = {{"random", true}};
constexpr OptionRow<bool> kGridWord[] = {{"grid", true}};
}  // namespace

bool construct_unknot_from_arguments(const CommandArgs& args) {
    const int nargs = args.count();
    long long n = prm::N_torus;
    double radius = prm::R_torus;
    Point centre{}, u = x_axis, v = y_axis, normal{};
    bool normal_given = false;
    if (nargs >= 1) n = args.integer(1);
    if (nargs >= 2) radius = args.real(2);
    const bool random_plane = nargs == 6 && args.option(6, kRandomWord);
    if (nargs == 5) {
        point_set(normal, args.real(3), args.real(4), args.real(5));
        normal_given = true;
    } else if (random_plane || nargs == 8) {
        if (args.option(3, kGridWord)) {
            // 64 bits: the extreme ints would overflow the remainder and the quotient
            const long long size = args.integer(4), cell = args.integer(5);
            if (size == 0) {
                report_message("!can't have a grid size of 0");
            } else {
                // Centres the grid on the origin, with the remainder as column and the quotient as
                // row. Cell 7 of size 3 lies at column 1, row 2, which gives the centre (0, 1).
                const double half = (size - 1) / 2.0;
                point_set(centre, (double)(cell % size) - half, (double)(cell / size) - half, 0);
            }
        } else {
            point_set(centre, args.real(3), args.real(4), args.real(5));
        }
        if (random_plane)
            point_random_unit(normal);
        else
            point_set(normal, args.real(6), args.real(7), args.real(8));
        normal_given = true;
    }
    // A zero normal has no plane: the circle then lies in the default xy plane.
    if (normal_given && point_length(normal) > 0) {
        point_unit(normal, normal);
        complete_orthogonal_frame(u, v, normal);
    }
    if (n < 0) {
        // A negative count reverses the direction in which the beads run round the circle. The
        // negation is done in 64 bits because the lowest int has no positive counterpart; the
        // result is capped at INT_MAX below.
        n = -n;
        point_negate(v, v);
    }
    if (n < 3) n = prm::N_torus;
    return construct_unknot((int)std::min<long long>(n, INT_MAX), u, v, centre, radius);
}

void construct_torus_knot(const TorusKnotShape& shape) {
    // Missing values are drawn here, before the numbered form or a zero replaces them, so the
    // number of random draws depends on the form used.
    long long p = shape.p ? *shape.p : random_in_closed_range(2, 8);
    long long q = shape.q ? *shape.q : random_in_closed_range(p, 3 * p);
    const int nbeads = shape.nbeads.value_or(prm::N_torus);
    // the automatic count only while no radius follows the count of beads
    const bool automatic = !shape.R && nbeads <= 0;
    const double R = shape.R.value_or(prm::R_torus), d = shape.d.value_or(prm::d_torus);
    const double phi = shape.phi.value_or(prm::phi_torus), rot = shape.rot.value_or(prm::rot_torus);
    if (shape.numbered) {
        const long long k = shape.q.value_or(0);
        if (k > kMaxTorusKnotIndex) {
            report_message("!bad value for parameter");
            return;
        }
        if (k <= 0) {
            p = random_in_closed_range(2, 8);
            q = random_in_closed_range(p + 1, 3 * p);
        } else {
            torus_knot_type_by_index(k, p, q);
        }
    }
    // Zero also asks for a random value. With p = 0 and no q, the range above was 0..0 and gave q
    // = 0, so both are drawn again here, q from the new p.
    if (p == 0) p = random_in_closed_range(2, 8);
    if (q == 0) q = random_in_closed_range(p, 3 * p);

    const long long P = std::llabs(p), Q = std::llabs(q);
    // The angles below use P and Q without signs; opposite signs only flip z, which gives the
    // mirror image.
    const int sign = (p > 0) == (q > 0) ? 1 : -1;
    if (P == 0 || Q == 0 || (R == 0 && d == 0)) {
        report_message("!bad value for parameter");
        return;
    }
    if (!std::isfinite(R) || !std::isfinite(d) || !std::isfinite(phi) || !std::isfinite(rot)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    const long long m = std::gcd(P, Q);
    long long per_component;
    if (automatic) {
        // Type (2, 3) gets 2 + 3 + 9 + 10 = 24 beads. A negative count uses N_torus as a lower
        // limit; zero takes this number as it is.
        const long long base = P + Q + 3 * std::max(P, Q) + 10;
        per_component = nbeads == 0 ? base : std::max<long long>(base, prm::N_torus);
    } else {
        // The remainder is dropped: 100 beads over 3 components make 33 each, 99 in total.
        per_component = nbeads / m;
        if (per_component < 3) {
            report_message("!less than 3 beads per component");
            return;
        }
    }
    const unsigned __int128 wide_total = (unsigned __int128)per_component * (unsigned __int128)m;
    if (wide_total > (unsigned __int128)LLONG_MAX) {
        // beyond every store: the reservation's own refusal, with the full count
        report_formatted("!too many beads (%s) to make construction", wide_count_text(wide_total).c_str());
        return;
    }
    const long long total = (long long)wide_total;
    if (!reserve_construction_space_wide(total, m, prm::new_ != 0)) return;
    if (prm::new_) delete_all_components();

    char text[200];
    if (m == 1)
        std::snprintf(text, sizeof text, "torus knot (%lld, %lld)", p, q);
    else
        std::snprintf(text, sizeof text, "%lld-component torus link (%lld, %lld)", m, p, q);
    // The name is stored before the bead details are appended, so those appear only in the printed
    // line.
    replace_heap_string(&model::knot_name, text);
    if (shape.R) {
        const size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, " (%lld beads, R = %f, d = %f)", total, R, d);
    }
    if (prm::verbose >= 1) print_printf("Constructing %s\n", text);

    // Beads of the whole curve, t from 0 in steps of 1 / B; the curve closes after 1 / m
    // of the turn, so each component starts as a copy of the first.
    const int beads = (int)total;
    const double rot_rad = rot * kPi / 180, phi_rad = phi * kPi / 180;
    for (int j = 0; j < beads; j++) {
        const double t = (double)j / beads;
        const double a = 2 * kPi * t * (double)P + rot_rad;
        const double b = 2 * kPi * t * (double)Q + phi_rad;
        const double r = profile_cos(b) * d + R;
        point_set(model::bead_positions[model::bead_count + j], r * std::cos(a), r * std::sin(a),
                  sign * d * profile_sin(b));
    }
    const int first_new = model::component_count;
    for (long long k = 0; k < m; k++) add_component_from_new_beads((int)per_component, 1);
    // The copies are spread around the z axis between the strands of the first one.
    const double spacing = 360.0 / (double)(Q / m) / (double)m;
    for (long long k = 1; k < m; k++) rotate_component(first_new + (int)k, 'z', 0, (double)k * spacing);
    meta_clear(model::scene_meta);
}

void construct_torus_knot_by_index(int n, int& p, int& q) {
    // Both ways out must restore this value, the early return included.
    const int saved_panic = prm::panic;
    prm::panic = 0;
    long long pp, qq;
    if (n <= 0) {
        pp = random_in_closed_range(2, 8);
        qq = random_in_closed_range(pp + 1, 3 * pp);
    } else if (!torus_knot_type_by_index(n, pp, qq)) {
        report_message("!bad value for parameter");
        prm::panic = saved_panic;
        p = q = 0;
        return;
    }
    // The casts lose nothing: the pairs with p = 2 alone number c - 1 up to crossing number c, so
    // q <= c <= n.
    p = (int)pp;
    q = (int)qq;
    delete_all_components();
    construct_torus_knot(TorusKnotShape{.p = p, .q = q, .nbeads = 0});
    prm::panic = saved_panic;
}
