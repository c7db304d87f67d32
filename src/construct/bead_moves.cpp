/*
 * Changes the bead coordinates of the current link in place, and appends beads, for the typed
 * commands registered at the end. The mangle, jitter, snap and mbead handlers refuse bad numbers
 * before they take the undo snapshot and touch a coordinate. Mangling works by trial: positions
 * are copied to one scratch buffer, a crank move is made, and the copy comes back when the result
 * fails its test. Two pieces of state outlast a command: the sphere limits and the pending request
 * for a new component. A change of coordinates ends by setting the locdirty and dirty flags.
 */
#include "construct/bead_moves.h"

#include <cmath>
#include <cstring>

#include "construct/rigid_motions.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/snapshots.h"
#include "model/store_room.h"
#include "physics/bead_masses.h"
#include "physics/energy.h"
#include "physics/geometry.h"
#include "physics/relaxation.h"
#include "render/frame.h"

using namespace construct;

namespace construct {
// Kept between commands, so a limit set by one `mangle` applies to later plain ones until it is
// switched off.
MangleLimits mangle_limits;
}  // namespace construct

// The radii keep their old values; they are read only while their flag is on, and the command
// stores a new radius whenever it sets a flag.
void reset_mangle_spheres() {
    mangle_limits.inside = false;
    mangle_limits.outside = false;
}

namespace {

// Set by `addbead newcomp`; the next bead starts a component.
bool addbead_new_component = false;

// jitter_beads and jitter_link do not call this, so their caller must; jitter_command does it once
// at its end.
void mark_moved() { prm::locdirty = prm::dirty = 1; }

// There is one buffer and one level: a second save overwrites the first. The bead count must stay
// the same between a save and its restore, since both copy bead_count points.
void save_positions_to_scratch() {
    std::memcpy(model::bead_scratch_vectors, model::bead_positions, sizeof(Point) * model::bead_count);
}

void restore_positions_from_scratch() {
    std::memcpy(model::bead_positions, model::bead_scratch_vectors, sizeof(Point) * model::bead_count);
}

bool finite(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

// A move that leaves a sphere limit broken.
bool limits_broken() {
    // Both comparisons are strict, so a distance exactly equal to the radius is accepted. A limit
    // that is off is not tested.
    double rmax = 0, rmin = 0;
    compute_bead_distance_range(rmax, rmin);
    if (mangle_limits.inside && rmax > mangle_limits.inside_radius) return true;
    if (mangle_limits.outside && rmin < mangle_limits.outside_radius) return true;
    return false;
}

void print_mangle_limits() {
    if (!mangle_limits.inside && !mangle_limits.outside) {
        print_output_text("mangling freely\n");
        return;
    }
    print_output_text("mangling ");
    if (mangle_limits.inside) print_printf("inside a sphere of radius %f ", mangle_limits.inside_radius);
    if (mangle_limits.inside && mangle_limits.outside) print_output_text("and ");
    if (mangle_limits.outside) print_printf("outside a sphere of radius %f ", mangle_limits.outside_radius);
    print_output_text("\n");
}

// Crank moves kept only when they lower the MD energy.
void mangle_to_lower_energy(int n, double angle) {
    // The scratch buffer holds the best positions so far and e0 is their energy, so the two must
    // be updated together. An equal energy counts as no gain and is rolled back, which also covers
    // a crank move that changed nothing.
    double e0 = md_energy();
    save_positions_to_scratch();
    for (int k = 0; k < n; k++) {
        // One star for each 5000 tries, the first at k = 4999, so a long run shows progress.
        if (k % 5000 == 4999) print_output_text("*");
        mangle_knot_once(angle);
        const double e = md_energy();
        if (e < e0) {
            save_positions_to_scratch();
            e0 = e;
        } else {
            restore_positions_from_scratch();
        }
    }
    mark_moved();
}

}  // namespace

// The arc turns rigidly about a line through both end beads. Distances inside the arc and from the
// arc to its ends stay the same, so edge lengths are kept up to rounding.
void mangle_knot_once(double max_angle) {
    if (model::bead_count < 1) return;
    int p = random_integer(0, model::bead_count);
    const Component& k = model::component_table[find_component_of_bead(p)];
    const int first = k.first_bead, last = k.last_bead;
    // q must differ from p and both its neighbours. In a closed component of beads 0 to 3 with p =
    // 1, beads 0 and 2 are excluded and q = 3 remains; with three beads no choice would be left
    // and the loop below would not end.
    if (last - first < 3) return;
    int q;
    do {
        q = random_integer(first, last + 1);
    } while (q == p || q == model::bead_prev[p] || q == model::bead_next[p]);
    const Point& bp = model::bead_positions[p];
    const Point& bq = model::bead_positions[q];
    // The axis runs through these two beads, so coincident ones give it no direction. The move is
    // dropped before a coordinate changes.
    if (points_equal(bp, bq)) {
        report_message("!beads too close to do mangling");
        return;
    }
    Point w, u, v;
    // Build a frame for the turn: w points along the axis, u and v are perpendicular to it and to
    // each other.
    point_subtract(w, bq, bp);
    point_unit(w, w);
    const bool use_z = w.z * w.z > w.x * w.x + w.y * w.y;
    point_cross(u, w, use_z ? z_axis : x_axis);
    // w along the chosen axis has no cross product with it: take the other axis
    if (point_length(u) < 1e-12) point_cross(u, w, use_z ? x_axis : z_axis);
    point_unit(u, u);
    point_cross(v, u, w);

    bool forwards = true;
    // A closed component has two arcs between p and q, and either may turn. An open one has just
    // the stretch between them, so p and q are ordered to reach q by walking forwards. The swap
    // does not disturb the axis, which is already computed.
    if (k.closed) {
        forwards = random_next_uniform() >= 0.5;
    } else if (p > q) {
        std::swap(p, q);
    }
    // The angle is drawn once for the whole arc; a separate angle for each bead would tear its
    // edges.
    const double angle = random_uniform(-max_angle, max_angle);
    const Point centre = model::bead_positions[p];
    const int limit = last - first + 1;  // guard against a broken neighbour chain
    int b = forwards ? model::bead_next[p] : model::bead_prev[p];
    // Starts beside p and stops at q, so neither end bead is moved.
    for (int steps = 0; b != q && steps < limit; steps++) {
        Point c;
        point_subtract(c, model::bead_positions[b], centre);
        // s and t are the bead's coordinates across the axis and h is its height along it. Only
        // the polar angle of (s, t) changes; the radius r and h are kept.
        const double s = point_dot(c, u), t = point_dot(c, v), h = point_dot(c, w);
        const double phi = std::atan2(t, s) + angle, r = std::sqrt(s * s + t * t);
        const double rc = r * std::cos(phi), rs = r * std::sin(phi);
        model::bead_positions[b] =
            Point{centre.x + u.x * rc + v.x * rs + w.x * h, centre.y + u.y * rc + v.y * rs + w.y * h,
                  centre.z + u.z * rc + v.z * rs + w.z * h};
        b = forwards ? model::bead_next[b] : model::bead_prev[b];
    }
    mark_moved();
}

namespace {
enum class MangleWord { inside, outside, minemd };
constexpr OptionRow<MangleWord> kMangleWords[] = {
    {"inside", MangleWord::inside}, {"outside", MangleWord::outside}, {"minemd", MangleWord::minemd}};
}  // namespace

void mangle_command_worker(const CommandArgs& args) {
    const std::optional<MangleWord> mode = args.option(1, kMangleWords);
    if (mode == MangleWord::inside || mode == MangleWord::outside) {
        const double r = args.real(2);
        // A radius of zero or less switches that limit off, so `mangle inside 0` removes the
        // inside sphere and leaves the outside one as it was.
        const bool on = r > 0;
        if (mode == MangleWord::inside) {
            mangle_limits.inside = on;
            if (on) mangle_limits.inside_radius = r;
        } else {
            mangle_limits.outside = on;
            if (on) mangle_limits.outside_radius = r;
        }
        print_mangle_limits();
        return;
    }
    if (model::component_count < 1) {
        report_message("!nothing to mangle");
        return;
    }
    const bool minemd = mode == MangleWord::minemd;
    // The word minemd shifts the numbers by one place. `mangle minemd 200 5` has three arguments,
    // so the angle is argument 3, 5 degrees; in `mangle 200 5` it is argument 2.
    const int first_number = minemd ? 1 : 0;
    const double angle_degrees =
        args.count() >= first_number + 2 ? args.real(first_number + 2) : (minemd ? 1.0 : 180.0);
    if (!std::isfinite(angle_degrees)) {
        report_message("!bad value for parameter");
        return;
    }
    const double angle = angle_degrees * M_PI / 180.0;
    take_undo_snapshot();
    if (minemd) {
        mangle_to_lower_energy(args.count() >= 2 ? args.integer(2) : 100, angle);
        return;
    }
    const int n = args.count() >= 1 ? args.integer(1) : 1;
    const int redraw = args.integer(3);
    const int centre = args.integer(4);
    const int safe = args.integer(5);
    if (n < 1) return;
    const bool limited = mangle_limits.inside || mangle_limits.outside;
    int successes = 0;
    for (int k = 0; k < n; k++) {
        // The copy must be made before the move, because both the safety test and the sphere test
        // below may go back to it.
        if (limited || safe) save_positions_to_scratch();
        if (safe) {
            mangle_knot_once(angle);
            if (is_position_safe())
                successes++;
            else
                restore_positions_from_scratch();
        } else {
            mangle_knot_once(angle);
        }
        // With CENTRE 10 this runs after moves k = 9, 19 and so on; a negative value centres once,
        // after the loop. It comes before the sphere test because the spheres are centred at the
        // origin. A rollback there undoes this centring too.
        if (centre > 0 && k % centre == centre - 1) centre_link("");
        if (limited && limits_broken()) restore_positions_from_scratch();
        if (redraw > 0 && k % redraw == redraw - 1 && core::graphics_on) view_window_display();
    }
    if (centre < 0) centre_link("");
    if (safe && prm::verbose) print_printf("%d of %d succeeded.\n", successes, n);
    mark_moved();
}

void jitter_beads(double amount) {
    for (int b = 0; b < model::bead_count; b++) {
        Point d;
        point_random_unit(d);
        // The shift is at most amount long before the mass factor. With r-mass jitter on, a bead
        // whose reciprocal mass is 0 stays where it is.
        double r = random_uniform(0, 1) * amount;
        if (physics::rmass_jitter_enabled) r *= model::bead_rmass[b];
        point_add(model::bead_positions[b], model::bead_positions[b], Point{d.x * r, d.y * r, d.z * r});
    }
}

// With the default and no mass factor, two beads can approach each other by at most two thirds of
// close.
void jitter_link(bool given, double amount) { jitter_beads(given ? amount : prm::close / 3); }

// The range test comes first, so bead_is_open_end is not asked about a bead that does not exist.
bool bead_can_flex(int bead) { return bead >= 0 && bead < model::bead_count && !bead_is_open_end(bead); }

void flex_bead(int bead) {
    if (bead < 0 || bead >= model::bead_count) {
        report_formatted_int("!bad bead number %d", bead);
        return;
    }
    if (bead_is_open_end(bead)) {
        report_formatted_int("!bead %d cannot be flexed", bead);
        return;
    }
    const Point& a = model::bead_positions[model::bead_prev[bead]];
    const Point& c = model::bead_positions[model::bead_next[bead]];
    Point& b = model::bead_positions[bead];
    // This reflects the bead through the midpoint of its neighbours, so its two edges swap
    // lengths. With a = (0,0,0), c = (4,0,0) and b = (1,1,0), the bead goes to (3,-1,0).
    b = Point{a.x + c.x - b.x, a.y + c.y - b.y, a.z + c.z - b.z};
    mark_moved();
}

void add_bead_at_point(double x, double y, double z) {
    if (!finite(x, y, z)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    // Room for one bead and one component is secured before anything is written, so a refusal
    // leaves the link, and a pending newcomp, unchanged.
    if (!reserve_construction_space(1, 1, false)) return;
    const int b = model::bead_count;
    model::bead_positions[b] = Point{x, y, z};
    model::bead_velocities[b] = Point{0, 0, 0};
    model::bead_forces[b] = Point{0, 0, 0};
    model::bead_rmass[b] = 1.0;
    // The pending flag is used up here. An empty link needs a component even without it.
    if (model::component_count == 0 || addbead_new_component) {
        addbead_new_component = false;
        model::component_table[model::component_count].first_bead = b;
        model::component_count++;
    }
    model::component_table[model::component_count - 1].last_bead = b;
    // The count is raised before the neighbours are rebuilt, so the new bead is already part of
    // the link at that point.
    model::bead_count++;
    rebuild_component_neighbours(model::component_count - 1);
    write_store_mirrors();
    mark_moved();
}

namespace {

// `mangle,mang` inside R | outside R | minemd [N [ANGLE]] | [N [ANGLE [REDRAW [CENTRE [SAFE]]]]]
COMMAND_HANDLER(mangle_command) { mangle_command_worker(args); }

// `jitter,jit,jitt` [AMOUNT] | BEAD AMOUNT
COMMAND_HANDLER(jitter_command) {
    // Two numbers select a single bead. This path does its own shift, so the r-mass factor of
    // jitter_beads does not apply.
    if (nargs == 2) {
        const int b = ints[0];
        if (b < 0 || b >= model::bead_count) {
            report_formatted_int("!bad value (%d) for bead number", b);
            return;
        }
        if (!std::isfinite(doubles[1])) {
            report_message("!bead coordinates must stay finite numbers");
            return;
        }
        take_undo_snapshot();
        Point d;
        point_random_unit(d);
        const double r = random_uniform(0, 1) * doubles[1];
        point_add(model::bead_positions[b], model::bead_positions[b], Point{d.x * r, d.y * r, d.z * r});
    } else {
        if (nargs >= 1 && !std::isfinite(doubles[0])) {
            report_message("!bead coordinates must stay finite numbers");
            return;
        }
        take_undo_snapshot();
        jitter_link(nargs >= 1, doubles[0]);
    }
    mark_moved();
}

// `flex` BEAD
COMMAND_HANDLER(flex_command) {
    if (nargs < 1) {
        report_message("!needs an argument (bead number or command)");
        return;
    }
    flex_bead(ints[0]);
}

// `snap` [SPACING]
COMMAND_HANDLER(snap_command) {
    const double s = nargs >= 1 ? doubles[0] : 1.0;
    // Written as !(s > 0) so that a NaN spacing is refused along with zero and negative ones.
    if (!(s > 0) || !std::isfinite(s)) {
        report_formatted_real("!bad parameter value (%f)", s);
        return;
    }
    take_undo_snapshot();
    for (int b = 0; b < model::bead_count; b++) {
        Point& p = model::bead_positions[b];
        // Halves round away from zero: with spacing 0.5, 1.3 goes to 1.5 and -0.25 goes to -0.5.
        p = Point{std::round(p.x / s) * s, std::round(p.y / s) * s, std::round(p.z / s) * s};
    }
    mark_moved();
}

void print_mbead_usage() {
    print_output_text("Usage:\n");
    print_output_text("  mbead BEAD           -- to query location\n");
    print_output_text("  mbead BEAD to X Y Z  -- absolute move\n");
    print_output_text("  mbead BEAD DX DY DZ  -- relative move\n");
}

// `mbead` BEAD | BEAD to X Y Z | BEAD DX DY DZ
COMMAND_HANDLER(mbead_command) {
    if (nargs < 1) {
        print_mbead_usage();
        return;
    }
    const int n = ints[0];
    if (n < 0 || n >= model::bead_count) {
        report_formatted_int("!bad value (%d) for bead number", n);
        return;
    }
    Point& p = model::bead_positions[n];
    if (nargs == 1) {
        print_printf("bead %d at %f %f %f\n", n, p.x, p.y, p.z);
        return;
    }
    const bool absolute = nargs == 5 && std::strcmp(words[2], "to") == 0;
    const bool relative = nargs == 4;
    if (!absolute && !relative) {
        print_mbead_usage();
        return;
    }
    // doubles counts from the bead number, while words also counts the command name. In `mbead 7
    // to 1 2 3` the word "to" is words[2] and X is doubles[2]; in the relative form DX is
    // doubles[1].
    const double* d = absolute ? doubles + 2 : doubles + 1;
    const Point to = absolute ? Point{d[0], d[1], d[2]} : Point{p.x + d[0], p.y + d[1], p.z + d[2]};
    // The sum is tested, not just the input, since adding two finite numbers can overflow.
    if (!finite(to.x, to.y, to.z)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    take_undo_snapshot();
    p = to;
    mark_moved();
}

constexpr OptionRow<bool> kNewComponentWord[] = {{"newcomp", true}};

// `addbead` newcomp | X Y Z
COMMAND_HANDLER(addbead_command) {
    if (args.count() < 3) {
        if (!args.option(1, kNewComponentWord)) {
            report_message("!Unknown option, try: newcomp | x y z");
            return;
        }
        // Nothing is created yet; the request waits for the next bead that is added successfully.
        addbead_new_component = true;
        return;
    }
    if (args.count() != 3) {
        report_message("!Expecting three numeric arguments");
        return;
    }
    add_bead_at_point(args.real(1), args.real(2), args.real(3));
}

}  // namespace

void register_bead_move_commands() {
    register_command("mangle,mang", mangle_command);
    register_command("jitter,jit,jitt", jitter_command);
    register_command("flex", flex_command);
    register_command("snap", snap_command);
    register_command("mbead", mbead_command);
    register_command("addbead", addbead_command);
}
