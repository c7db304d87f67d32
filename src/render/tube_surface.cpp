#include "render/tube_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "render/drawing_hooks.h"
#include "render/extras.h"
#include "render/knot_drawer.h"
#include "render/radius_functions.h"

using namespace render;

// ---------------------------------------------------------------------------
// Ring arrays and tables

static std::vector<Point> ring_storage[5];
static std::vector<double> table_storage[2];

namespace render {
Point* ring_points = nullptr;
Point* ring_normals = nullptr;
Point* previous_ring_points = nullptr;
Point* previous_ring_normals = nullptr;
Point* cap_points = nullptr;
double* ring_cos_table = nullptr;
double* ring_sin_table = nullptr;
int ring_table_sides = 0;

double tube_radius = 0.9;
double tube_arc_parameter = 0;
double tube_angle_step = 0;
int tube_seam_offset = 0;
}  // namespace render

void allocate_tube_ring_arrays(int sides) {
    const size_t n = (size_t)std::max(sides, 2) + 1;
    for (auto& v : ring_storage) v.assign(n, Point{});
    for (auto& v : table_storage) v.assign(n, 0.0);
    ring_points = ring_storage[0].data();
    ring_normals = ring_storage[1].data();
    previous_ring_points = ring_storage[2].data();
    previous_ring_normals = ring_storage[3].data();
    cap_points = ring_storage[4].data();
    ring_cos_table = table_storage[0].data();
    ring_sin_table = table_storage[1].data();
    ring_table_sides = 0;
}

// The arrays exist from the start, sized for the default capacity.
[[maybe_unused]] static const bool ring_arrays_ready = (allocate_tube_ring_arrays(kDefaultMaxNseg), true);

// nsegments as the ring builder may use it with the arrays it has.
static int usable_sides() { return std::clamp(prm::nsegments, 2, (int)table_storage[0].size() - 1); }

void compute_cross_section_table() {
    const int n = usable_sides();
    for (int i = 0; i <= n; i++) {
        const double a = 2 * M_PI * i / n;
        ring_cos_table[i] = std::cos(a);
        ring_sin_table[i] = std::sin(a);
    }
    ring_table_sides = n;
}

// ---------------------------------------------------------------------------
// State of the tube being built (one tube at a time)

static bool tube_start_pending = false;
static bool frame_start_pending = false;
static Point previous_sample, first_sample;
static Point first_frame_point, first_frame_u, first_frame_v;
static Point previous_frame_v;
static bool twist_active = false;
static double twist_angle = 0, twist_ring_step = 0;

void set_surface_pass(int pass) {
    if (pass != 1) return;
    tube_start_pending = true;
    if (ring_table_sides != usable_sides()) compute_cross_section_table();
}

Point bezier_tube_point_through(const Point& previous, const Point& p, const Point& next, double t) {
    Point m0, m1, c0, c1;
    point_midpoint(m0, previous, p);
    point_midpoint(m1, p, next);
    const double w = prm::bezcpp;
    point_lerp(c0, m0, p, w);  // w p + (1 - w) m0
    point_lerp(c1, m1, p, w);
    const double s = 1 - t;
    const double a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
    return Point{a * m0.x + b * c0.x + c * c1.x + d * m1.x, a * m0.y + b * c0.y + c * c1.y + d * m1.y,
                 a * m0.z + b * c0.z + c * c1.z + d * m1.z};
}

Point bezier_tube_point(int bead, int previous, int next, double t) {
    return bezier_tube_point_through(model::bead_positions[previous], model::bead_positions[bead],
                                     model::bead_positions[next], t);
}

void add_bezier_tube_rings(int bead, int previous, int next) {
    add_bezier_tube_rings_through(model::bead_positions[previous], model::bead_positions[bead],
                                  model::bead_positions[next]);
}

void add_bezier_tube_rings_through(const Point& previous, const Point& p, const Point& next) {
    const int n = prm::ncurve;
    const double dt = 1.0 / n;
    double t = 0;
    for (int i = 0; i < n; i++, t += dt) add_tube_sample(bezier_tube_point_through(previous, p, next, t));
}

// Unit length when possible; a zero vector stays zero. Returns the length.
static double normalise_in_place(Point& v) {
    const double len = point_length(v);
    if (len > 0) point_scale(v, v, 1.0 / len);
    return len;
}

// Puts in the quad buffer the quad joining sides a, b of the previous ring to sides
// c, d of the current one: corners prev[a], ring[d], ring[c], prev[b].
static inline void fill_ring_quad(int a, int b, int c, int d) {
    quad_corners[0] = previous_ring_points[a];
    quad_corners[1] = ring_points[d];
    quad_corners[2] = ring_points[c];
    quad_corners[3] = previous_ring_points[b];
    quad_normals[0] = previous_ring_normals[a];
    quad_normals[1] = ring_normals[d];
    quad_normals[2] = ring_normals[c];
    quad_normals[3] = previous_ring_normals[b];
}
static inline void emit_ring_quad(int a, int b, int c, int d) {
    fill_ring_quad(a, b, c, d);
    emit_buffered_quad();
    prm::par_Npoly++;
}

static void report_null_path_vector(const char* message) {
    report_error_at_line(message, __LINE__, "stuff");
    graphics_panic();
}

static void keep_ring_as_previous(int n) {
    std::memcpy(previous_ring_points, ring_points, sizeof(Point) * n);
    std::memcpy(previous_ring_normals, ring_normals, sizeof(Point) * n);
}

void add_tube_sample(const Point& p) {
    compute_tube_radius();
    const int n = ring_table_sides;
    if (tube_start_pending) {
        tube_start_pending = false;
        previous_sample = first_sample = p;
        frame_start_pending = true;
        twist_active = prm::twist != 0;
        if (twist_active) twist_angle = 0, twist_ring_step = 2 * M_PI / n;
        return;
    }
    Point t;
    point_subtract(t, p, previous_sample);
    if (normalise_in_place(t) == 0) {
        if (prm::PanicAllow) report_null_path_vector("Null vector along path.");
        return;
    }

    // The frame is carried from ring to ring (u across the last v), so it does not
    // flip at inflections as a Frenet frame would.
    Point u, v;
    bool fresh_frame = frame_start_pending;
    if (!fresh_frame) {
        point_cross(u, t, previous_frame_v);
        // A tangent along the last v leaves no direction to carry: start afresh.
        if (normalise_in_place(u) == 0) fresh_frame = true;
    }
    if (fresh_frame) {
        point_perpendicular(u, t);
        normalise_in_place(u);
    }
    point_cross(v, u, t);
    if (frame_start_pending) {
        first_frame_u = u;
        first_frame_v = v;
        first_frame_point = p;
    }

    double b = twist_angle;
    twist_angle += prm::twist / 1000.0;
    for (int i = 0; i < n; i++) {
        Point s;
        if (twist_active) {
            const double c = std::cos(b), sn = std::sin(b);
            s = Point{u.x * c + v.x * sn, u.y * c + v.y * sn, u.z * c + v.z * sn};
            b += twist_ring_step;
        } else {
            const double c = ring_cos_table[i], sn = ring_sin_table[i];
            s = Point{u.x * c + v.x * sn, u.y * c + v.y * sn, u.z * c + v.z * sn};
        }
        normalise_in_place(s);
        ring_normals[i] = s;
        ring_points[i] = Point{p.x + s.x * tube_radius, p.y + s.y * tube_radius, p.z + s.z * tube_radius};
    }

    if (frame_start_pending) {
        frame_start_pending = false;  // the first ring has nothing to join
    } else {
        if (draw_ring_band_as_strip(previous_ring_points, previous_ring_normals, ring_points, ring_normals,
                                    n)) {
            prm::par_Npoly += n;
        } else if (PlainHook work = quad_batch_work()) {
            begin_quad_batch();
            for (int i = 0; i < n; i++) {
                const int j = i + 1 == n ? 0 : i + 1;
                fill_ring_quad(i, j, j, i);
                work();
                add_buffered_quad_to_batch();
                prm::par_Npoly++;
            }
            end_quad_batch();
        } else {
            for (int i = 0; i < n; i++) {
                const int j = i + 1 == n ? 0 : i + 1;
                emit_ring_quad(i, j, j, i);
            }
        }
    }
    keep_ring_as_previous(n);
    previous_sample = p;
    previous_frame_v = v;
    tube_arc_parameter += tube_angle_step;
}

// The per-ring twist (in thousandths of a radian) that would make the seam meet
// without a turn, from the first ring and side o of the ring at the start point.
static void measure_seam_twist(int o) {
    const int c = drawing_component;
    if (c < 0 || c >= model::component_count) return;
    const int samples = component_bead_count(c) * prm::ncurve;
    if (samples <= 0) return;
    Point s1, s2, d, x;
    point_subtract(s1, ring_points[0], first_frame_point);
    point_subtract(s2, previous_ring_points[o], previous_sample);
    point_subtract(d, first_frame_point, previous_sample);
    // The two spokes lie in rings one sample apart: compare them in the plane of the
    // first ring, so the turn of the tangent between the rings does not count.
    Point t;
    point_cross(t, first_frame_v, first_frame_u);
    if (normalise_in_place(t) > 0) {
        Point along;
        point_scale(along, t, point_dot(s2, t));
        point_subtract(s2, s2, along);
    }
    normalise_in_place(s1);
    normalise_in_place(s2);
    const double a = std::acos(std::clamp(point_dot(s1, s2), -1.0, 1.0));
    prm::best_twist = 1000 * a / samples;
    // The sign is the sense in which the spokes must turn (a positive twist turns them
    // from u towards v, about -t) for the last ring to meet the first.
    point_cross(x, s1, s2);
    prm::test_twist = point_dot(x, d) < 0 ? -prm::best_twist : prm::best_twist;
}

void close_tube_seam() {
    // Without a first ring (every sample of the component at one point) there is no
    // seam; the rings left from an earlier tube must not be joined.
    if (tube_start_pending || frame_start_pending) return;
    add_tube_sample(first_sample);
    const int n = ring_table_sides;

    // The first ring again, without twist offset.
    compute_tube_radius();
    for (int i = 0; i < n; i++) {
        const double c = ring_cos_table[i], sn = ring_sin_table[i];
        Point s{first_frame_u.x * c + first_frame_v.x * sn, first_frame_u.y * c + first_frame_v.y * sn,
                first_frame_u.z * c + first_frame_v.z * sn};
        normalise_in_place(s);
        ring_normals[i] = s;
        ring_points[i] =
            Point{first_frame_point.x + s.x * tube_radius, first_frame_point.y + s.y * tube_radius,
                  first_frame_point.z + s.z * tube_radius};
    }

    // The side of the last ring nearest to side 0 of the first (the first minimum wins).
    int offset = 0;
    double d0 = point_distance_squared(ring_points[0], previous_ring_points[0]);
    if (!prm::match && n >= 2) {
        for (int k = 1; k < n; k++) {
            const double d = point_distance_squared(ring_points[0], previous_ring_points[k]);
            if (d < d0) offset = k, d0 = d;
        }
    }
    tube_seam_offset = offset;

    // A side number given by the user is taken modulo the ring size.
    int o = offset;
    if (prm::atw) o = ((prm::twalign % n) + n) % n;
    measure_seam_twist(o);

    for (int i = 0; i < n; i++) {
        const int g = (i + offset) % n;
        emit_ring_quad(g, (g + 1) % n, (i + 1) % n, i);
    }
}

// ---------------------------------------------------------------------------
// The Frenet-frame tube

static int frenet_warmup = 0, frenet_remaining = 0;
static Point frenet_previous, frenet_second_previous;

void begin_frenet_tube(int rings) {
    frenet_warmup = 3;
    frenet_remaining = rings;
    frenet_previous = frenet_second_previous = Point{};
    if (ring_table_sides != usable_sides()) compute_cross_section_table();
}

void add_bezier_frenet_rings(int bead, int previous, int next) {
    const int n = prm::ncurve;
    const double dt = 1.0 / n;
    double t = 0;
    for (int i = 0; i < n; i++, t += dt) add_frenet_sample(bezier_tube_point(bead, previous, next, t));
}

static void print_point_and_length(const Point& p) {
    print_point_with_length(p);
    print_output_text("\n");
}

// The ring at p in the Frenet frame of the last three samples; false when the sample
// is dropped after a report.
static bool build_frenet_ring(const Point& p) {
    Point t, l, w, b;
    point_subtract(t, p, frenet_previous);
    if (normalise_in_place(t) == 0 && prm::PanicAllow) {
        report_null_path_vector("Null vector along path (tangent).");
        return false;
    }
    point_subtract(l, frenet_previous, frenet_second_previous);
    if (normalise_in_place(l) == 0 && prm::PanicAllow) {
        report_error_at_line("Null vector along path (last_tangent).", __LINE__, "stuff");
        const Point* recent[] = {&p, &frenet_previous, &frenet_second_previous, &t, &l};
        for (const Point* q : recent) print_point_and_length(*q);
        graphics_panic();
        return false;
    }
    point_subtract(w, t, l);
    if (normalise_in_place(w) == 0 && prm::PanicAllow) {
        report_null_path_vector("Null vector along path (u).");
        return false;
    }
    point_cross(b, t, w);
    normalise_in_place(b);
    point_cross(w, b, t);  // the principal normal

    frenet_second_previous = frenet_previous;
    frenet_previous = p;
    // The spokes turn from w away from b: the sense of the smooth tube's rings (their
    // two axes cross to minus the tangent), so that the quads face outwards.
    const int n = ring_table_sides;
    for (int i = 0; i < n; i++) {
        const double c = ring_cos_table[i], sn = ring_sin_table[i];
        Point s{w.x * c - b.x * sn, w.y * c - b.y * sn, w.z * c - b.z * sn};
        normalise_in_place(s);
        ring_normals[i] = s;
        ring_points[i] = Point{p.x + s.x * prm::sradius, p.y + s.y * prm::sradius, p.z + s.z * prm::sradius};
    }
    return true;
}

void add_frenet_sample(const Point& p) {
    const int n = ring_table_sides;
    if (frenet_warmup > 0) {
        // The first two samples only give the frame its history; the third builds the
        // ring the first band starts from. A closed component fed three beads past its
        // end thus ends on a ring of the same three samples: the tube closes exactly.
        if (--frenet_warmup == 0) {
            if (build_frenet_ring(p)) keep_ring_as_previous(n);
        } else {
            frenet_second_previous = frenet_previous;
            frenet_previous = p;
        }
        return;
    }
    if (frenet_remaining <= 0) return;
    frenet_remaining--;
    if (!build_frenet_ring(p)) return;
    for (int i = 0; i < n; i++) {
        const int j = i + 1 == n ? 0 : i + 1;
        emit_ring_quad(i, j, j, i);
    }
    keep_ring_as_previous(n);
}
