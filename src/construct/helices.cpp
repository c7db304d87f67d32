/*
 * Turns the words of three commands into chains of beads: helices, Bezier arcs and spools. The
 * builders check the request, reserve room and compute the beads in scratch space before
 * append_open_or_closed touches the link, so a refusal leaves the old link in place. The arc
 * command differs in working by stages: arc_state outlives the command, so the ends can be placed
 * one at a time and a later bead count builds the curve. A helix likewise leaves its parameters in
 * helix_previous for the next one.
 */
#include "construct/helices.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "construct/construction_room.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/scene_meta.h"
#include "model/store_edit.h"
#include "physics/utility_sphere.h"

using namespace construct;

namespace construct {
HelixParameters helix_previous;
bool helix_built = false;
ArcState arc_state;
int spool_closed = 1;
}  // namespace construct

namespace {

constexpr double kPi = 3.14159265358979323846;

bool finite_point(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Reports the first bad point itself, so a caller only has to stop. Extreme parameters can
// overflow to infinity or NaN, which must not reach the store.
bool all_finite(const std::vector<Point>& points) {
    for (const Point& p : points)
        if (!finite_point(p)) {
            report_message("!bead coordinates must stay finite numbers");
            return false;
        }
    return true;
}

// Replaces the link (new = 1) or appends to it: the room was reserved and the beads
// checked, so from here nothing fails.
void append_open_or_closed(const std::vector<Point>& beads, int closed) {
    // Deleting comes first because bead_count is then read as the place where the new beads go.
    if (prm::new_) delete_all_components();
    std::copy(beads.begin(), beads.end(), model::bead_positions + model::bead_count);
    add_component_from_new_beads((int)beads.size(), closed);
}

}  // namespace

// ---- helix

void construct_helix(const CommandArgs& args) {
    const int nargs = args.count();
    if (std::strcmp(args.word(1), "?") == 0) {
        print_output_text("Usage: helix NBEADS [RADIUS [RISE [NTURNS]]]\n");
        print_output_text("       where RADIUS can be of the form INNERRADIUS/OUTERRADIUS\n");
        print_output_text("       helix NBEADS ...\n");
        print_output_text("       to recreate with the previous parameters except with NBEADS\n");
        return;
    }
    // Kept wide so that a very large request reaches the reservation unshortened; it is narrowed
    // to int only after that has accepted it.
    long long n = prm::N_torus;
    // In the order of the fields: both frequencies 1, 3 turns, rise 1.8, outer and inner radius
    // 10.
    HelixParameters h{1, 1, 3, 1.8, 10, 10};
    if (nargs >= 1 && nargs <= 6) {
        n = args.integer(1);
        if (nargs >= 3) h.rise = args.real(3);
        if (nargs >= 4) h.turns = args.real(4);
        if (nargs >= 5) h.xfreq = args.real(5);
        if (nargs >= 6) h.yfreq = args.real(6);
    }
    if (nargs >= 2 && nargs <= 6) {
        const char* radius = args.word(2);
        if (std::strcmp(radius, "...") == 0) {
            // before any helix the defaults stand in for the previous parameters
            if (helix_built) h = helix_previous;
        } else if (std::strchr(radius, '/')) {
            double inner, outer;
            char rest;
            // The extra %c catches trailing characters: "5/8" matches 2 items, while "5/8x"
            // matches 3 and is refused.
            if (std::sscanf(radius, "%lf/%lf%c", &inner, &outer, &rest) != 2) {
                report_message("!radius can be either a single number or of form INNERRADIUS/OUTERRADIUS");
                return;
            }
            h.inner = inner;
            h.outer = outer;
        } else {
            h.inner = h.outer = args.real(2);
        }
    }
    // The lower bound also keeps beads - 1, a divisor below, above zero.
    if (n < 4) {
        report_formatted_int("!absurd number (%d) of beads requested", (int)n);
        return;
    }
    // Remembered as soon as the bead count is accepted, so "..." repeats these values even if a
    // later step refuses the helix.
    helix_previous = h;
    helix_built = true;
    // Room first, the beads into scratch space: a refusal leaves the link as it was.
    if (!reserve_construction_space_wide(n, 1, prm::new_ != 0)) return;
    char text[300];
    if (h.inner == h.outer)
        std::snprintf(text, sizeof text, "helix %f %f %f", h.outer, h.rise, h.turns);
    else
        std::snprintf(text, sizeof text, "helix %f/%f %f %f", h.inner, h.outer, h.rise, h.turns);
    const int beads = (int)n;
    std::vector<Point> points((size_t)beads);
    // There is one step fewer than there are beads, so the last bead completes the last turn: 3
    // turns over 61 beads give 0.1 pi a step, or 20 steps a turn.
    const double step = h.turns * 2 * kPi / (beads - 1);
    double a = 0;
    for (int i = 0; i < beads; i++, a += step) {
        // The radius runs evenly from inner to outer: 5/8 over 4 beads gives 5, 6, 7, 8.
        const double rho = h.inner + (h.outer - h.inner) * i / (beads - 1);
        // The height is centred on z = 0: with 3 turns of rise 1.8 it runs from -2.7 to 2.7. The
        // frequencies multiply the angle in x and y separately, so unequal ones no longer wind
        // round a circle.
        point_set(points[i], rho * std::cos(h.xfreq * a), rho * std::sin(h.yfreq * a),
                  h.rise * a / (2 * kPi) - h.turns * h.rise / 2);
    }
    if (!all_finite(points)) return;
    append_open_or_closed(points, 0);
    const std::string line = std::string("name \"") + text + "\"";
    // Run after the append, so that the name goes to the link that now holds the helix.
    execute_command_string(line.c_str());
}

// ---- arc

void sample_cubic_bezier(Point* out, int n, const Point& p0, const Point& p1, const Point& p2,
                         const Point& p3) {
    // Writes n + 1 points, so `out` needs room for one more than n; construct_bezier_arc passes
    // nbeads - 1 for that reason.
    const double dt = 1.0 / n;
    double t = 0;
    for (int i = 0; i <= n; i++, t += dt) {
        if (i == n) t = 1;  // the last point is the end point, whatever the rounding
        out[i] = cubic_bezier_point(p0, p1, p2, p3, t);
    }
}

void construct_bezier_arc(int nbeads) {
    if (nbeads < 3 || nbeads > 1022) {
        report_formatted_int("!ridiculous value of `%d' for number of beads", nbeads);
        // A bad count discards the placed ends as well. The two failures further down keep them,
        // so the arc can be tried again.
        arc_state = ArcState{};
        return;
    }
    std::vector<Point> points((size_t)nbeads);
    sample_cubic_bezier(points.data(), nbeads - 1, arc_state.p[0], arc_state.p[1], arc_state.p[2],
                        arc_state.p[3]);
    if (!all_finite(points)) return;
    if (!reserve_construction_space(nbeads, 1, prm::new_ != 0)) return;
    // The next "in" or "out" starts a new curve. The control points themselves stay, so another
    // bead count builds the same arc again.
    arc_state.ends = 0;
    append_open_or_closed(points, 0);
}

namespace {

bool arc_used = false;

// The current point of the utility sphere, relative to its centre.
Point arc_sphere_point() {
    // Latitude is measured from the equator, so 90 gives theta = 0, the top of the sphere, while
    // latitude 0 and longitude 0 give the point on the x axis.
    const double theta = (90 - arc_state.latitude) * kPi / 180, phi = arc_state.longitude * kPi / 180;
    return Point{utility_sphere_radius * std::sin(theta) * std::cos(phi),
                 utility_sphere_radius * std::sin(theta) * std::sin(phi),
                 utility_sphere_radius * std::cos(theta)};
}

// in and out are whole words, before the prefixes of the others
enum class ArcWord { in, out, init, latitude, longitude };
constexpr OptionRow<ArcWord> kArcWords[] = {
    {"in", ArcWord::in, OptionMatch::exact},
    {"out", ArcWord::out, OptionMatch::exact},
    {"init", ArcWord::init},
    {"latitude", ArcWord::latitude},
    {"longitude", ArcWord::longitude},
};

}  // namespace

COMMAND_HANDLER(arc_command) {
    if (!arc_used) {
        arc_used = true;
        arc_state = ArcState{};
    }
    // Thirteen values are a bead count followed by four control points: k = 0 takes doubles 1 to 3
    // and k = 3 takes 10 to 12.
    if (nargs == 13) {
        for (int k = 0; k < 4; k++)
            point_set(arc_state.p[k], doubles[1 + 3 * k], doubles[2 + 3 * k], doubles[3 + 3 * k]);
        construct_bezier_arc(ints[0]);
        return;
    }
    // Words act from left to right, and what they set in arc_state remains for later commands.
    for (int k = 1; k <= nargs; k++) {
        const char* word = words[k];
        const std::optional<ArcWord> option = match_option_row(word, kArcWords);
        const bool in = option == ArcWord::in;
        if (in || option == ArcWord::out) {
            // With both ends placed, a bead count or "init" must come before another end.
            if (arc_state.ends >= 2) {
                report_message("!incorrect usage");
                return;
            }
            const Point s = arc_sphere_point();
            Point end, control;
            point_add(end, utility_sphere_centre, s);
            const bool first = arc_state.ends == 0;
            // "in": the curve moves into the sphere at this end
            if (first == in)
                point_subtract(control, end, s);
            else
                point_add(control, end, s);
            // The first end fills p[0] and p[1], the second p[3] and p[2], since the curve runs
            // from p[0] to p[3].
            arc_state.p[first ? 0 : 3] = end;
            arc_state.p[first ? 1 : 2] = control;
            arc_state.ends++;
        } else if (option == ArcWord::init) {
            arc_state = ArcState{};
        } else if (option == ArcWord::latitude) {
            // Words count from 1 but their values from 0, so doubles[k] belongs to the word after
            // this one; the increment then skips that word. As the last word, "latitude" just
            // prints the current value.
            if (k < nargs) arc_state.latitude = doubles[k++];
            print_printf("latitude is %f\n", arc_state.latitude);
        } else if (option == ArcWord::longitude) {
            if (k < nargs) arc_state.longitude = doubles[k++];
            print_printf("longitude is %f\n", arc_state.longitude);
        } else if (kinds[k - 1] == kKindInteger) {
            // A bare integer builds the arc and ends the command; words after it are not looked
            // at.
            construct_bezier_arc(ints[k - 1]);
            return;
        } else {
            report_message("!something was incorrectly done");
            arc_state = ArcState{};
        }
    }
}

// ---- spool

bool spool_walk(int n, Point* out, double R, double r, double h) {
    point_set(out[0], 1.5, 0, 0);
    double theta = 0;
    // Written with a negation so that NaN fails too. The bound leaves room between the cylinder
    // and the sphere, and for r from 0 up it keeps the first root in w real.
    if (!(R >= 1 + r) || !std::isfinite(R) || !std::isfinite(r) || !std::isfinite(h)) {
        report_message("!invalid parameters");
        return false;
    }
    double rho_now = 1.5, z_now = 0;
    for (int i = 1; i < n; i++) {
        if (std::fabs(z_now) > R) {
            report_message("!R less than |z_now|");
            return false;
        }
        // Radius of the sphere's cross-section at this height: R = 10 and z = 6 give 8.
        const double rho1 = std::sqrt(R * R - z_now * z_now);
        double rho_next;
        // The next radius comes from a window 2h wide, pushed back inside near either wall. With r
        // = 1 and h = 0.1, a radius of 1.05 is below 1.1, so draws from 0 to 1 give 1 to 1.2.
        if (rho_now < r + h)
            rho_next = r + 2 * h * random_next_uniform();
        else if (rho_now > rho1 - h)
            rho_next = rho1 - 2 * h * random_next_uniform();
        else
            rho_next = rho_now - h + 2 * h * random_next_uniform();
        if (rho_now > R) {
            report_message("!R less than r_now");
            return false;
        }
        // Largest height allowed: the lower of where the cylinder of radius 1 + r meets the sphere
        // and where the sphere lies at the current radius. R = 10, r = 1 and rho_now = 8 give
        // min(9.80, 6) = 6. The height is then drawn like the radius, between -w and w.
        const double w = std::min(std::sqrt(R * R - (1 + r) * (1 + r)), std::sqrt(R * R - rho_now * rho_now));
        double z_next;
        if (z_now < h - w)
            z_next = -w + 2 * h * random_next_uniform();
        else if (z_now > w - h)
            z_next = w - 2 * h * random_next_uniform();
        else
            z_next = z_now - h + 2 * h * random_next_uniform();
        const double e = 2 * rho_next * rho_now;
        if (e == 0) {
            report_message("!divide by zero detected!");
            return false;
        }
        // The cosine law solved for the turn that makes the step exactly 1 long. Two radii of 1.5
        // at equal height give 3.5 / 4.5 = 0.778, a turn of about 0.68 radians.
        const double c =
            ((z_next - z_now) * (z_next - z_now) + rho_now * rho_now + rho_next * rho_next - 1) / e;
        // Beyond 1 no angle gives a step of length 1 between these radii and heights. The negated
        // form stops NaN as well.
        if (!(std::fabs(c) <= 1)) {
            if (prm::verbose >= 2)
                std::fprintf(stderr, "spool step %d: rho %f -> %f, z %f -> %f, rho1 %f, w %f, cosine %f\n", i,
                             rho_now, rho_next, z_now, z_next, rho1, w, c);
            report_message("!illegal value for acos()!");
            return false;
        }
        // acos is not negative, so the walk keeps winding in one direction.
        theta += std::acos(c);
        point_set(out[i], rho_next * std::cos(theta), rho_next * std::sin(theta), z_next);
        rho_now = rho_next;
        z_now = z_next;
    }
    return true;
}

namespace {
constexpr OptionRow<bool> kClosedWord[] = {{"closed", true}};
constexpr OptionRow<bool> kToggleWord[] = {{"toggle", true}};
}  // namespace

void construct_spool(const CommandArgs& args) {
    const int nargs = args.count();
    if (args.option(1, kClosedWord)) {
        // "toggle" flips the setting and a number replaces it, any nonzero value meaning closed.
        // Nothing is built; the choice holds for later spools.
        if (nargs >= 2) spool_closed = args.option(2, kToggleWord) ? !spool_closed : args.integer(2);
        print_printf("generating %s spools\n", spool_closed ? "closed" : "open");
        return;
    }
    int n = prm::N_torus;
    double R = 10, r = 1, h = 0.1;
    if (nargs >= 1) n = args.integer(1);
    if (nargs >= 2) R = args.real(2);
    if (nargs >= 3) r = args.real(3);
    if (nargs >= 4) h = args.real(4);
    if (n <= 3) {
        report_formatted_int("!absurd number (%d) of vertices requested", n);
        return;
    }
    if (!reserve_construction_space(n, 1, prm::new_ != 0)) return;
    char text[300];
    std::snprintf(text, sizeof text, "N = %d, R = %f, r = %f, h = %f", n, R, r, h);
    if (prm::verbose >= 1) print_printf("%s\n", text);
    // The walk goes to scratch space: a failed walk leaves the link and its name alone.
    std::vector<Point> points((size_t)n);
    // spool_walk and all_finite have already reported the exact reason when this general message
    // appears.
    if (!spool_walk(n, points.data(), R, r, h) || !all_finite(points)) {
        report_message("!construction failed for some reason");
        return;
    }
    // The walk is not steered back to its start, so in a closed spool the edge from the last bead
    // to the first need not have length 1.
    append_open_or_closed(points, spool_closed ? 1 : 0);
    replace_heap_string(&model::knot_name, text);
    // The parameters are recorded only after the append, so a failed walk does not overwrite those
    // of an earlier spool.
    meta_set_number(model::scene_meta, "R", R);
    meta_set_number(model::scene_meta, "r", r);
    meta_set_number(model::scene_meta, "h", h);
}

COMMAND_HANDLER(helix_command) { construct_helix(args); }

COMMAND_HANDLER(spool_command) { construct_spool(args); }
