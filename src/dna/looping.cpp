/*
 * Builds and tests the loop pairs of a looping trial and turns an accepted one into knots, a
 * Holliday junction or sample rays. A trial draws the exit geometry into loop_record, then
 * make_loop lays each pair as Bezier arcs in the emptied bead store and measures it. Geometry
 * stays in unit-sphere coordinates until beads are written, when the sphere's radius and centre
 * are applied. The later constructions read the same loop_record.geometry and need
 * dna_solution_found set, except for the sample rays. dna_loop_type says which pair the store
 * holds, so it must change together with the store.
 */
#include "dna/looping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "construct/helices.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "dna/looping_display.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "model/store_room.h"
#include "physics/relaxation.h"
#include "physics/utility_sphere.h"
#include "physics/writhe.h"
#include "render/component_colours.h"

using namespace dna;

namespace dna {
LoopSettings loop_settings;
LoopRecord loop_record;
// A trial clears this at its start and does not set it on success; success is told by the return
// value of dna_create_arcs alone.
int dna_solution_found = 0;
int dna_loop_type = 0;
}  // namespace dna

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToRadians = kPi / 180;
constexpr double kToDegrees = 180 / kPi;

// The loop state remembered with each of the snapshots "inv" and "dir".
std::map<std::string, int> snapshot_loop_states;

TestNewComponent test_new_comp_slot = nullptr;

Point add(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point scaled(const Point& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Point unit(const Point& a) {
    Point u = a;
    point_unit(u, a);
    return u;
}
double angle_degrees(const Point& a, const Point& b) {
    // Both inputs must be unit vectors. The clamp is needed because rounding can push their dot
    // product just past 1, where acos gives NaN.
    return std::acos(std::clamp(point_dot(a, b), -1.0, 1.0)) * kToDegrees;
}

// A unit-sphere point in world coordinates.
Point world(const Point& p) { return add(utility_sphere_centre, scaled(p, utility_sphere_radius)); }

double polyline_length(const Point* p, int count) {
    double sum = 0;
    for (int i = 1; i < count; i++) sum += point_distance(p[i - 1], p[i]);
    return sum;
}

double component_length(int c) {
    const Component& k = model::component_table[c];
    double sum = polyline_length(model::bead_positions + k.first_bead, k.last_bead - k.first_bead + 1);
    // A closed component has one more edge, from its last bead back to its first, which the
    // bead-to-bead sum leaves out.
    if (k.closed)
        sum += point_distance(model::bead_positions[k.last_bead], model::bead_positions[k.first_bead]);
    return sum;
}

// Makes the beads written behind the used ones one open component (the slot's other
// settings stay as they are).
void append_open_component(int beads) {
    // Nothing is checked here: the caller has already reserved room and written the beads from
    // index bead_count on. Both bead indices are inclusive, so 3 beads appended after 11 used ones
    // become beads 11 to 13.
    Component& k = model::component_table[model::component_count];
    k.first_bead = model::bead_count;
    k.last_bead = model::bead_count + beads - 1;
    k.closed = 0;
    k.flags = 0;
    k.name[0] = '\0';
    model::bead_count += beads;
    model::component_count++;
}

// A random direction in the cone of full aperture `cone` (degrees) about the unit p,
// in the frame (e1, e2, p).
Point direction_in_cone(const Point& p, const Point& e1, const Point& e2) {
    Point r;
    random_direction_in_cone(r, loop_settings.cone * kToRadians);
    return add(add(scaled(e1, r.x), scaled(e2, r.y)), scaled(p, r.z));
}
Point direction_in_cone(const Point& p) {
    Point e1, e2;
    complete_orthogonal_frame(e1, e2, p);
    return direction_in_cone(p, e1, e2);
}

// The cosine of the angle between the directions v0 to w0 and u0 to t0. For the undisturbed planar
// square both are (-1, 0, 1) before scaling, which gives 1.
double interior_cosine(const LoopGeometry& g) {
    return point_dot(unit(sub(g.w0, g.v0)), unit(sub(g.t0, g.u0)));
}

void recolour() {
    if (prm::auto_colour) auto_colour_components(0);
}

// Method 2: the four points in the x-z plane, each turned by up to fangle.
void draw_planar(LoopGeometry& g) {
    // With fangle 0 the points form a square: t0 at +z, u0 at +x, v0 at -z and w0 at -x. The four
    // exit directions are drawn independently here, each in the cone about its own point, unlike
    // in draw_default.
    const double f = loop_settings.fangle;
    auto planar = [](double degrees) {
        return Point{std::cos(degrees * kToRadians), 0, std::sin(degrees * kToRadians)};
    };
    g.t0 = planar(90 + random_uniform(-f, f));
    g.u0 = planar(random_uniform(-f, f));
    g.v0 = planar(270 + random_uniform(-f, f));
    g.w0 = planar(180 + random_uniform(-f, f));
    g.dir_t = direction_in_cone(g.t0);
    g.dir_u = direction_in_cone(g.u0);
    g.dir_v = direction_in_cone(g.v0);
    g.dir_w = direction_in_cone(g.w0);
    loop_record.interior_cos = interior_cosine(g);
}

// Method 1; false when no pair of points met the interior-angle window or the close
// angle.
bool draw_default(LoopGeometry& g) {
    const LoopSettings& s = loop_settings;
    // t0 is fixed at the pole and u0 lies at the drawn arc from it in the x-z plane, so an arc of
    // 90 puts u0 at (1, 0, 0). Only v0 and w0 have a free orientation relative to them.
    g.t0 = Point{0, 0, 1};
    const double a = random_uniform(s.arc_min, s.arc_max);
    loop_record.arc = a;
    const double ar = a * kToRadians;
    g.u0 = Point{std::sin(ar), 0, std::cos(ar)};
    double o = 0, m = 0;
    Point e1, e2;
    for (int attempt = 0;; attempt++) {
        point_random_unit(g.v0);
        // The greatest cosine belongs to the nearest pair, so o and m hold the closest approach of
        // v0 and of w0 to either of t0 and u0.
        o = std::max(point_dot(g.t0, g.v0), point_dot(g.u0, g.v0));
        complete_orthogonal_frame(e1, e2, g.v0);
        const double phi = random_uniform(0, 2 * kPi);
        // w0 lies on the circle at the same arc from v0 as u0 is from t0, at the random turn phi
        // in v0's frame.
        g.w0 = add(scaled(g.v0, std::cos(ar)),
                   scaled(add(scaled(e1, std::cos(phi)), scaled(e2, std::sin(phi))), std::sin(ar)));
        m = std::max(point_dot(g.t0, g.w0), point_dot(g.u0, g.w0));
        loop_record.interior_cos = interior_cosine(g);
        // This comes before the window test, so draws 0 to 20 can be accepted and the 22nd ends
        // the trial whatever its angle.
        if (attempt == 21) return false;
        if (loop_record.interior_cos >= s.interior_cos_min && loop_record.interior_cos <= s.interior_cos_max)
            break;
    }
    // A larger cosine means a smaller angle, so this rejects points nearer than the close angle.
    // It looks only at the draw that met the window, and a failure here ends the trial instead of
    // drawing again.
    if (std::max(o, m) > s.close_cos) return false;
    Point r;
    random_direction_in_cone(r, s.cone * kToRadians);
    // The cone is drawn about the z axis and t0 is that axis, so no change of frame is needed.
    g.dir_t = r;
    loop_record.cone_t = angle_degrees(g.dir_t, g.t0);
    // The draw is halved before use, so fangle is the full width of the fan: 60 gives turns
    // between -30 and 30 degrees. dir_w is perpendicular to dir_t and must follow it; dir_u
    // depends on dir_v in the same way.
    const double f = random_uniform(-s.fangle, s.fangle);
    loop_record.fan_w = f / 2;
    g.dir_w = unit_vector_in_fan(g.dir_t, g.w0, f / 2 * kToRadians);
    // e1 and e2 are still the frame of the accepted v0, left by the last pass of the loop.
    g.dir_v = direction_in_cone(g.v0, e1, e2);
    loop_record.cone_v = angle_degrees(g.dir_v, g.v0);
    const double h = random_uniform(-s.fangle, s.fangle);
    loop_record.fan_u = h / 2;
    g.dir_u = unit_vector_in_fan(g.dir_v, g.u0, h / 2 * kToRadians);
    return true;
}

// The fetch of the current type's loop pair before a construction: false when the
// type is neither (after the report).
bool fetch_loop_pair(bool say_found) {
    // The mask drops the knot and junction bits, so a state of 6, INVERSE with the
    // pre-recombination knot, still fetches the INVERSE pair.
    const int type = dna_loop_type & 3;
    if (type == kLoopInverse) {
        print_if_verbose("\n\nFetching `inv' knot...\n");
        dna_do_action(105);
    } else if (type == kLoopDirect) {
        print_if_verbose("\n\nFetching `dir' knot...\n");
        dna_do_action(106);
    } else {
        if (say_found)
            report_printf("!Found value of %d. Don't know what to do, panicking...", dna_loop_type);
        else
            report_message("!Don't know what to do, panicking...");
        return false;
    }
    // True means only that a fetch was asked for; what it left in the store is for the caller to
    // check.
    return true;
}

// A loop pair kept aside while the other pair is built: the trials reuse the room, so
// that a trial takes no memory of its own.
struct KeptPair {
    std::vector<Point> beads;
    Component components[2];
    // The beads in use; the vector may be longer, since it grows for a larger pair and does not
    // shrink.
    int bead_count = 0;
};
KeptPair kept_inverse, kept_direct;

// The store must hold exactly the two loops, as components 0 and 1 are the ones copied.
void keep_pair(KeptPair& kept) {
    kept.bead_count = model::bead_count;
    if (kept.beads.size() < static_cast<size_t>(kept.bead_count)) kept.beads.resize(kept.bead_count);
    std::copy(model::bead_positions, model::bead_positions + kept.bead_count, kept.beads.begin());
    kept.components[0] = model::component_table[0];
    kept.components[1] = model::component_table[1];
}

// The loop state is not part of the kept pair, so the caller must set dna_loop_type to match
// before saving a snapshot or returning.
void put_back_pair(const KeptPair& kept) {
    std::copy(kept.beads.begin(), kept.beads.begin() + kept.bead_count, model::bead_positions);
    model::component_table[0] = kept.components[0];
    model::component_table[1] = kept.components[1];
    model::bead_count = kept.bead_count;
    model::component_count = 2;
    rebuild_neighbour_arrays();
}

// A finished construction shows as extra or closed components, while a fresh pair is two open
// ones. An empty store gives false, so this does not prove that a pair is present.
bool needs_fetch() {
    const int n = model::component_count;
    return n > 2 || (n > 0 && model::component_table[0].closed) ||
           (n > 1 && model::component_table[1].closed);
}

}  // namespace

void reset_dna_loop_state() {
    dna_solution_found = 0;
    dna_loop_type = 0;
}

Point unit_vector_in_fan(const Point& axis, const Point& ref, double a) {
    Point out;
    perpendicular_at_angle(out, axis, ref, a);
    return out;
}

bool dna_create_arc(const Point& p0, const Point& t0, const Point& p3, const Point& t3, int n,
                    double length) {
    if (n < 1) return false;
    const double chord = point_distance(p0, p3);
    // No curve between the ends can be shorter than the straight chord.
    if (chord > length) return false;
    if (!reserve_construction_space(n + 1, 1, false)) return false;
    Point* out = model::bead_positions + model::bead_count;
    const double tol = 0.002 * length;
    // The search varies s, the distance of the inner control points from the ends along the
    // tangents. It starts from s = 0, where the length is the chord, and steps s by a factor of
    // 1.4 until two successive lengths enclose the target. For a length of 7.2 the first s is
    // about 5.14, and a curve still too short leads to 7.2 and then 10.08.
    double s = length / 1.4, s_prev = 0, len_prev = chord;
    double lo = 0, hi = 0, s_lo = 0, s_hi = 0;
    bool bisect = false, done = false;
    double sampled = s;
    for (int tries = 0;; tries++) {
        // s moves on to the next midpoint before the loop ends, so the value that produced the
        // measured curve is kept for the final sampling.
        sampled = s;
        sample_cubic_bezier(out, n, p0, add(p0, scaled(t0, s)), add(p3, scaled(t3, s)), p3);
        const double len = polyline_length(out, n + 1);
        if (!bisect) {
            if ((length > len_prev && length < len) || (length < len_prev && length > len)) {
                lo = std::min(len, len_prev);
                hi = std::max(len, len_prev);
                s_lo = std::min(s, s_prev);
                s_hi = std::max(s, s_prev);
                s = (s_lo + s_hi) / 2;
                bisect = true;
            } else {
                s_prev = s;
                len_prev = len;
                s = len < length ? 1.4 * s : s / 1.4;
            }
        } else {
            if (len < length) {
                s_lo = s;
                lo = len;
            } else {
                s_hi = s;
                hi = len;
            }
            s = (s_lo + s_hi) / 2;
            // The target and the last measured length both lie between lo and hi, so a bracket
            // narrower than tol bounds the error too: 0.0144 for a length of 7.2.
            done = hi - lo < tol;
        }
        // The limit is tested before done, so at most 21 samples can succeed. A failure appends
        // nothing: the samples lie behind the used beads and the counts are untouched.
        if (tries == 21) return false;
        if (done) break;
    }
    // The last sampled curve, in world coordinates.
    const Point w0 = world(p0), w3 = world(p3);
    // Tangents are directions, so they take the radius but not the centre. Scaling the whole curve
    // evenly keeps its length in sphere radii as found.
    const double r = utility_sphere_radius;
    sample_cubic_bezier(out, n, w0, add(w0, scaled(t0, sampled * r)), add(w3, scaled(t3, sampled * r)), w3);
    append_open_component(n + 1);
    return true;
}

bool dna_create_line(const Point& p0, const Point& p3) {
    if (!reserve_construction_space(2, 1, false)) return false;
    model::bead_positions[model::bead_count] = world(p0);
    model::bead_positions[model::bead_count + 1] = world(p3);
    append_open_component(2);
    return true;
}

void dna_loop_edge_counts(int& edges0, int& edges1) {
    const LoopSettings& s = loop_settings;
    const int n = s.edges;
    // The shorter loop gets the set number of edges and the longer one proportionally more, which
    // keeps edge lengths similar: 7.2 and 14.4 with 10 edges give 10 and 20. Equal lengths give
    // both loops the same count. The shorter length is the divisor and must not be zero.
    if (s.length1 > s.length0) {
        edges0 = n;
        edges1 = round_to_int(s.length1 * n / s.length0);
    } else {
        edges1 = n;
        edges0 = round_to_int(s.length0 * n / s.length1);
    }
}

double dna_chosen_acn(int split) {
    return loop_settings.exclude ? compute_writhe_subdivided_pairs(split) : compute_writhe_subdivided(split);
}

bool make_loop(int type, bool check, double least_squared) {
    LoopRecord& rec = loop_record;
    const LoopGeometry& g = rec.geometry;
    dna_loop_edge_counts(rec.edges0, rec.edges1);
    model::bead_count = 0;
    model::component_count = 0;
    // The state stays 0 until every test has passed, so after a failure the store may hold a
    // partial or rejected pair that is not marked as usable.
    dna_loop_type = 0;
    const bool direct = type == kLoopDirect;
    // Loop 0 starts at u0 and loop 1 ends at t0 in both cases; only v0 and w0 change places
    // between the two types.
    const Point& end0 = direct ? g.v0 : g.w0;
    const Point& dir0 = direct ? g.dir_v : g.dir_w;
    const Point& start1 = direct ? g.w0 : g.v0;
    const Point& dir1 = direct ? g.dir_w : g.dir_v;
    if (!dna_create_arc(g.u0, g.dir_u, end0, dir0, rec.edges0, loop_settings.length0)) return false;
    if (!dna_create_arc(start1, dir1, g.t0, g.dir_t, rec.edges1, loop_settings.length1)) return false;
    rebuild_neighbour_arrays();
    const Point& centre = utility_sphere_centre;
    for (int c = 0; c < 2; c++) {
        const Component& k = model::component_table[c];
        // The end beads are left out because they lie on the sphere's surface, where rounding
        // alone could make them fail.
        for (int b = k.first_bead + 1; b < k.last_bead; b++)
            if (point_distance_squared(model::bead_positions[b], centre) < least_squared) return false;
    }
    LoopPairMeasures& m = direct ? rec.direct : rec.inverse;
    m.acn = dna_chosen_acn(loop_settings.acn_split);
    // The writhe is read straight after the ACN call, so no other writhe computation may come
    // between the two.
    m.writhe = physics::writhe_sum;
    // Dividing by the radius makes the lengths comparable with the settings. The chords need no
    // division because they are taken between unit-sphere points.
    m.length0 = component_length(0) / utility_sphere_radius;
    m.length1 = component_length(1) / utility_sphere_radius;
    m.chord0 = point_distance(g.u0, end0);
    m.chord1 = point_distance(start1, g.t0);
    // The bounds are inclusive. The measures are already stored by now, so a rejected pair still
    // overwrites those of its type in the record.
    if (check) {
        const double lo = direct ? loop_settings.acn_d_min : loop_settings.acn_i_min;
        const double hi = direct ? loop_settings.acn_d_max : loop_settings.acn_i_max;
        if (m.acn > hi || m.acn < lo) return false;
    }
    if (!is_position_safe()) return false;
    dna_loop_type = type;
    recolour();
    return true;
}

void save_loop_snapshot(const char* name) {
    save_named_snapshot(name);
    // The state is taken as it stands, so dna_loop_type must already describe the store.
    snapshot_loop_states[name] = dna_loop_type;
}

bool restore_loop_snapshot(const char* name) {
    if (!restore_snapshot(name, false, true, false)) return false;
    auto it = snapshot_loop_states.find(name);
    // A snapshot without a remembered state is restored as neither type. When the restore itself
    // fails, the current state is kept.
    dna_loop_type = it == snapshot_loop_states.end() ? 0 : it->second;
    return true;
}

bool dna_create_arcs() {
    dna_solution_found = 0;
    dna_loop_type = 0;
    const double r = utility_sphere_radius;
    LoopGeometry& g = loop_record.geometry;
    // Any other method draws nothing and builds from the geometry already in the record.
    if (loop_settings.method == 2)
        draw_planar(g);
    else if (loop_settings.method == 1 && !draw_default(g))
        return false;
    if (!make_loop(kLoopInverse, true, r * r)) return false;
    // Building the DIRECT pair empties the store, so the INVERSE one is kept aside. Snapshots wait
    // until both pairs pass, so a pair rejected in make_loop leaves the earlier ones in place.
    keep_pair(kept_inverse);
    if (!make_loop(kLoopDirect, true, r * r)) return false;
    // Both pairs passed: the snapshots of both, with the DIRECT pair left in the store.
    save_loop_snapshot("dir");
    keep_pair(kept_direct);
    put_back_pair(kept_inverse);
    dna_loop_type = kLoopInverse;
    save_loop_snapshot("inv");
    put_back_pair(kept_direct);
    dna_loop_type = kLoopDirect;
    if (loop_settings.method == 1) {
        // Half the full aperture with 2% allowed for rounding: a cone of 60 gives a limit of 30.6
        // degrees.
        const double limit = 1.02 * loop_settings.cone / 2;
        if (angle_degrees(g.dir_t, g.t0) > limit) {
            report_message("!dir_t chosen outside its cone!!  panicking!");
            return false;
        }
        if (angle_degrees(g.dir_v, g.v0) > limit) {
            report_message("!dir_v chosen outside its cone!!  panicking!");
            return false;
        }
    }
    return true;
}

void dna_make_pre_post(int code) {
    if (!dna_solution_found) {
        report_message("!dna_make_pre_post(): No solution found.");
        return;
    }
    if (needs_fetch() && !fetch_loop_pair(true)) return;
    if (model::component_count != 2) {
        report_message("!Wrong number of components, try loading `inv' or `dir' knot.");
        return;
    }
    if (dna_loop_type == 0) {
        report_message("!Can't tell if this is a DIRECT or INVERSE case, panicking...");
        return;
    }
    const LoopGeometry& g = loop_record.geometry;
    const double back = 1.02 * prm::close;
    // Moves an exit point backwards along its loop's direction, so a connector starts behind the
    // loop's end, not on it.
    auto junction = [&](const Point& p, const Point& d) { return sub(p, scaled(d, back)); };
    const Point jt = junction(g.t0, g.dir_t), ju = junction(g.u0, g.dir_u);
    const Point jv = junction(g.v0, g.dir_v), jw = junction(g.w0, g.dir_w);
    auto connect = [](const Point& a, const Point& da, const Point& b, const Point& db) {
        if (loop_settings.join == 2) return dna_create_line(a, b);
        // The directions are reversed because a connector leaves opposite to the loop. A target of
        // 1.3 times the distance always passes the chord test in dna_create_arc.
        return dna_create_arc(a, scaled(da, -1), b, scaled(db, -1), 5, 1.3 * point_distance(a, b));
    };
    // Code 103 links t0-u0 and v0-w0, which closes either type into a single ring. Otherwise t0-w0
    // and u0-v0 are linked: a DIRECT pair then gives two rings, since each loop meets its own
    // ends, and an INVERSE pair gives one.
    if (code == 103) {
        connect(jt, g.dir_t, ju, g.dir_u);
        connect(jv, g.dir_v, jw, g.dir_w);
        dna_loop_type |= kLoopPre;
    } else {
        connect(jt, g.dir_t, jw, g.dir_w);
        connect(ju, g.dir_u, jv, g.dir_v);
        dna_loop_type |= kLoopPost;
    }
    rebuild_neighbour_arrays();
    // Until this runs, the loops and connectors are separate open components.
    execute_command_string("join all");
}

bool dna_holliday_segment(const Point& a, const Point& b) {
    if (!reserve_construction_space(3, 1, false)) return false;
    const Point p = world(a), q = world(b);
    model::bead_positions[model::bead_count] = p;
    model::bead_positions[model::bead_count + 1] = scaled(add(p, q), 0.5);
    model::bead_positions[model::bead_count + 2] = q;
    append_open_component(3);
    rebuild_neighbour_arrays();
    return true;
}

void dna_make_holliday_junction() {
    prm::hincr = 0;
    if (!dna_solution_found) {
        report_message("!dna_make_holliday_junction(): No solution found.");
        return;
    }
    if (needs_fetch() && !fetch_loop_pair(false)) return;
    const int saved_silent = prm::silent;
    prm::silent = 1;
    dna_loop_type |= kLoopHolliday;
    char line[96];
    execute_command_string("colour on");
    snprintf(line, sizeof line, "mcyl all %f", prm::cyl_rad);
    remember_holliday_display(prm::cyl_rad);
    execute_command_string(line);
    const LoopGeometry& g = loop_record.geometry;
    // The order matters: with the two loops as components 0 and 1, these become 2 to 5, the
    // numbers used in the commands below. Red thus marks t0-u0 and v0-w0, the links of the
    // pre-recombination knot, and green the links of the post-recombination knot.
    dna_holliday_segment(g.t0, g.u0);
    dna_holliday_segment(g.v0, g.w0);
    dna_holliday_segment(g.u0, g.v0);
    dna_holliday_segment(g.t0, g.w0);
    snprintf(line, sizeof line, "mcyl 2 5 %f", prm::cyl_rad / 2);
    execute_command_string(line);
    execute_command_string("colour 2 3 red");
    execute_command_string("colour 4 5 green");
    // There is no return between the saving and this line; a new early exit would have to restore
    // the value too.
    prm::silent = saved_silent;
}

void dna_make_figure(int count1, int count2, double height1, double height2) {
    delete_all_components();
    const LoopGeometry& g = loop_record.geometry;
    const double r = utility_sphere_radius;
    // A height of 0 or less selects the display setting.
    const double h1 = height1 > 0 ? height1 : loop_display.cone_height;
    const double h2 = height2 > 0 ? height2 : loop_display.fan_height;
    // Dividing by the cosine of the half aperture lets a ray on the cone's edge still reach the
    // full height along the axis: a cone of 60 and height 1 give about 1.155 radii. The aperture
    // must stay below 180 degrees.
    const double reach = r * h1 / std::cos(loop_settings.cone / 2 * kToRadians);
    for (int i = 0; i < count1; i++) {
        const Point& p = i % 2 == 0 ? g.v0 : g.t0;
        const Point d = direction_in_cone(p);
        call_test_new_comp(add(scaled(p, r), scaled(d, reach)), scaled(p, r));
    }
    for (int i = 0; i < count2; i++) {
        const Point& p = i % 2 == 0 ? g.u0 : g.w0;
        // The fan axes pair up as in draw_default: u0 turns about dir_v and w0 about dir_t.
        const Point& axis = i % 2 == 0 ? g.dir_v : g.dir_t;
        const double f = random_uniform(-loop_settings.fangle, loop_settings.fangle);
        const Point d = unit_vector_in_fan(axis, p, f / 2 * kToRadians);
        call_test_new_comp(add(scaled(p, r), scaled(d, r * h2)), scaled(p, r));
    }
}

void set_test_new_comp(TestNewComponent f) { test_new_comp_slot = f; }

// True means that a function was set and called; the value it returns is dropped.
bool call_test_new_comp(const Point& a, const Point& b) {
    if (!test_new_comp_slot) return false;
    test_new_comp_slot(a, b);
    return true;
}
