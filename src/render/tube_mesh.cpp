#include "render/tube_mesh.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/vector.h"
#include "render/extras.h"
#include "render/text_drawing.h"
#include "render/tube_surface.h"
#include "render/xsection.h"

using namespace render;

// ---------------------------------------------------------------------------
// Hooks

static TubeMeshHooks mesh_hooks{};
static TubeCapHook mesh_hook_cap = nullptr;

void set_tube_mesh_hooks(const TubeMeshHooks& hooks) { mesh_hooks = hooks; }
void set_tube_cap_hook(TubeCapHook hook) { mesh_hook_cap = hook; }

static inline void emit_vertex(const Point& p) {
    if (mesh_hooks.vertex) mesh_hooks.vertex(&p.x);
}
static inline void emit_normal(const Point& n) {
    if (mesh_hooks.normal) mesh_hooks.normal(&n.x);
}
static inline void emit_call(void (*hook)()) {
    if (hook) hook();
}

// ---------------------------------------------------------------------------
// State of the tube being swept (one tube at a time)

static std::vector<Point> mesh_section;  // x, y used; 10 units = the tube radius
static int mesh_section_count = 0;
static double mesh_radius = 0;
static int mesh_rings_per_bead = 4;
static double mesh_twist_rate = 0;
static double mesh_twist_angle = 0;
static double mesh_arc_parameter = 0, mesh_arc_step = 0;
static bool mesh_start_pending = false, mesh_frame_start_pending = false, mesh_save_first_ring = false;
static Point mesh_first_sample, mesh_first_frame_point;
static Point previous_sample, previous_u, previous_v;
static std::vector<Point> first_ring_points;
static int sample_count = 0;     // samples of this component (for the Debug reports)
static int vcn_trace_count = 0;  // running count of the radius-modulation trace
static double smallest_step = 0, largest_step = 0;
static int reported_rings = -1, reported_sections = -1;

// The component whose open ends are drawn (first and last bead).
static int mesh_first_bead = 0, mesh_last_bead = 0;

static double normalise_in_place(Point& v) {
    const double len = point_length(v);
    if (len > 0) point_scale(v, v, 1.0 / len);
    return len;
}

// With verbose above 2 on screen: the sample as a white point of size 4 labelled with
// its number, and its frame as three short lines (u red, v green, u x v blue).
static void show_sample_and_frame(const Point& p, const Point& u, const Point& v) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(4);
    glColor3d(1, 1, 1);
    glBegin(GL_POINTS);
    glVertex3d(p.x, p.y, p.z);
    glEnd();
    char label[16];
    std::snprintf(label, sizeof label, "%d", sample_count);
    draw_text_8x13_at(label, p.x, p.y, p.z);
    Point w;
    point_cross(w, u, v);
    const double length = mesh_radius > 0 ? 2 * mesh_radius : 0.2;
    const Point* axes[3] = {&u, &v, &w};
    glBegin(GL_LINES);
    for (int a = 0; a < 3; a++) {
        glColor3d(a == 0, a == 1, a == 2);
        glVertex3d(p.x, p.y, p.z);
        glVertex3d(p.x + length * axes[a]->x, p.y + length * axes[a]->y, p.z + length * axes[a]->z);
    }
    glEnd();
    glPopAttrib();
}

void add_tube_mesh_sample(const Point& p) {
    sample_count++;
    if (mesh_start_pending) {
        previous_sample = mesh_first_sample = p;
        mesh_start_pending = false;
        mesh_frame_start_pending = true;
        mesh_save_first_ring = true;
        mesh_twist_angle = 0;
        return;
    }
    Point t;
    point_subtract(t, p, previous_sample);
    const double step = point_length(t);
    if (step == 0) {
        if (prm::Debug) print_printf("mag diff is zero!  call is %d\n", sample_count);
        return;
    }
    point_scale(t, t, 1.0 / step);
    smallest_step = std::min(smallest_step, step);
    largest_step = std::max(largest_step, step);

    // The frame is carried from sample to sample (u across the last v), so it does not
    // flip at inflections; a tangent along the last v starts afresh.
    Point u, v;
    bool fresh = mesh_frame_start_pending;
    if (!fresh) {
        point_cross(u, t, previous_v);
        if (normalise_in_place(u) == 0) fresh = true;
    }
    if (fresh) {
        point_perpendicular(u, t);
        normalise_in_place(u);
    }
    point_cross(v, u, t);
    if (!mesh_frame_start_pending) normalise_in_place(v);
    if (mesh_frame_start_pending) mesh_first_frame_point = p;

    const double c = std::cos(mesh_twist_angle), s = std::sin(mesh_twist_angle);
    const Point a{u.x * c - v.x * s, u.y * c - v.y * s, u.z * c - v.z * s};
    const Point b{u.x * s + v.x * c, u.y * s + v.y * c, u.z * s + v.z * c};

    double radius = mesh_radius;
    if (prm::vcn != 0) {
        radius *= prm::vcA * std::cos(prm::vcphi + prm::vcn * mesh_arc_parameter) + 1;
        char line[200];
        std::snprintf(line, sizeof line, "%d: %f %d %f  %f  %f\n", vcn_trace_count++, mesh_arc_parameter,
                      prm::vcn, mesh_arc_step, radius, prm::vcn * mesh_arc_parameter);
        write_text(stdout, line);
    }

    const int n = mesh_section_count;
    for (int i = 0; i < n; i++) {
        const double x = 0.1 * mesh_section[i].x, y = 0.1 * mesh_section[i].y;
        Point q{a.x * x + b.x * y, a.y * x + b.y * y, a.z * x + b.z * y};
        ring_points[i] = Point{p.x + q.x * radius, p.y + q.y * radius, p.z + q.z * radius};
        normalise_in_place(q);
        ring_normals[i] = q;
    }
    mesh_twist_angle += mesh_twist_rate * step * 0.0005;

    if (mesh_frame_start_pending) {
        mesh_frame_start_pending = false;  // the first ring has nothing to join
    } else {
        for (int i = 0; i < n; i++) {
            const int j = i + 1 == n ? 0 : i + 1;
            // The section turns counter-clockwise in its plane, whose x and y axes turn
            // clockwise about the path: these corners turn counter-clockwise seen from
            // outside, and the face normal points out.
            emit_call(mesh_hooks.begin_quads);
            Point across, back, f;
            point_subtract(across, ring_points[i], ring_points[j]);
            point_subtract(back, previous_ring_points[j], ring_points[j]);
            point_cross(f, back, across);
            normalise_in_place(f);
            emit_normal(f);
            emit_vertex(previous_ring_points[i]);
            emit_vertex(ring_points[i]);
            emit_vertex(ring_points[j]);
            emit_vertex(previous_ring_points[j]);
            emit_call(mesh_hooks.end);
        }
    }
    if (mesh_save_first_ring) {
        std::copy(ring_points, ring_points + n, first_ring_points.begin());
        mesh_save_first_ring = false;
    }
    std::copy(ring_points, ring_points + n, previous_ring_points);
    std::copy(ring_normals, ring_normals + n, previous_ring_normals);
    if (prm::verbose > 2 && core::graphics_on) show_sample_and_frame(p, u, v);
    previous_sample = p;
    previous_u = u;
    previous_v = v;
    mesh_arc_parameter += mesh_arc_step;
}

// The flat cap over cap_points: the normal, then a polygon or the triangle list, or the
// cap hook at the start. The section turns counter-clockwise in its plane, which faces
// the start of the path: the start cap takes the ring and the triangles as they turn
// there, the end cap reversed, so both caps face outwards.
static void draw_tube_cap(int at_end, const std::vector<int>& triangles, Point normal) {
    const int n = mesh_section_count;
    if (n < 3) return;
    normalise_in_place(normal);
    emit_normal(normal);
    if (mesh_hook_cap) {
        if (!at_end) mesh_hook_cap(std::vector<int>(triangles), cap_points, n);
        return;
    }
    if (triangles.empty()) {
        emit_call(mesh_hooks.begin_polygon);
        if (at_end) {
            for (int i = n - 1; i >= 0; i--) emit_vertex(cap_points[i]);
        } else {
            for (int i = 0; i < n; i++) emit_vertex(cap_points[i]);
        }
        emit_call(mesh_hooks.end);
        return;
    }
    if (!mesh_hooks.begin_triangles) return;
    mesh_hooks.begin_triangles();
    if (at_end) {
        for (auto it = triangles.rbegin(); it != triangles.rend(); ++it) emit_vertex(cap_points[*it]);
    } else {
        for (int index : triangles) emit_vertex(cap_points[index]);
    }
    emit_call(mesh_hooks.end);
}

void draw_tube_mesh_end(int at_end, const std::vector<int>& triangles) {
    const int h = std::max(mesh_rings_per_bead / 2, 2);
    const int n = mesh_section_count;
    Point normal;
    if (!at_end) {
        const Point& e = model::bead_positions[mesh_first_bead];
        const int next = mesh_first_bead < mesh_last_bead ? mesh_first_bead + 1 : mesh_first_bead;
        Point m, d;
        point_midpoint(m, e, model::bead_positions[next]);
        point_subtract(d, m, e);
        point_scale(d, d, 1.0 / h);
        for (int k = 0; k <= h; k++) {
            add_tube_mesh_sample(Point{e.x + (k - 1) * d.x, e.y + (k - 1) * d.y, e.z + (k - 1) * d.z});
            if (k == 1) std::copy(first_ring_points.begin(), first_ring_points.begin() + n, cap_points);
        }
        normal = Point{-d.x, -d.y, -d.z};
        if (prm::Debug > 3) print_printf("Begin Endcap %f\n", n > 0 ? cap_points[0].z : 0.0);
    } else {
        const Point& e = model::bead_positions[mesh_last_bead];
        const int previous = mesh_last_bead > mesh_first_bead ? mesh_last_bead - 1 : mesh_last_bead;
        Point m, d;
        point_midpoint(m, model::bead_positions[previous], e);
        point_subtract(d, e, m);
        point_scale(d, d, 1.0 / h);
        for (int k = 0; k <= h; k++) add_tube_mesh_sample(Point{m.x + k * d.x, m.y + k * d.y, m.z + k * d.z});
        std::copy(ring_points, ring_points + n, cap_points);
        normal = d;
        if (prm::Debug > 3) print_printf("End Endcap %f\n", n > 0 ? cap_points[0].z : 0.0);
    }
    draw_tube_cap(at_end, triangles, normal);
}

// The cubic Bezier path of one bead between the midpoints of its two edges, sampled
// mesh_rings_per_bead times from the first midpoint on.
static void add_bezier_mesh_samples(int bead, int previous, int next) {
    for (int k = 0; k < mesh_rings_per_bead; k++)
        add_tube_mesh_sample(bezier_tube_point(bead, previous, next, (double)k / mesh_rings_per_bead));
}

// Twice the area that the points enclose in the xy plane: positive when they turn
// counter-clockwise.
static double twice_signed_area(const std::vector<Point>& points, const int* indices, int count) {
    double sum = 0;
    for (int i = 0; i < count; i++) {
        const Point& a = points[(size_t)(indices ? indices[i] : i)];
        const Point& b = points[(size_t)(indices ? indices[(i + 1) % count] : (i + 1) % count)];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// The sweep takes outlines that turn counter-clockwise, and cap triangles that turn the
// same way: an outline drawn the other way is taken in reverse order (the same shape,
// not its mirror image), and a triangle that turns the other way has two corners swapped.
static void turn_section_counter_clockwise(std::vector<Point>& section, std::vector<int>& triangles) {
    const int n = (int)section.size();
    if (n < 3) return;
    if (twice_signed_area(section, nullptr, n) < 0) {
        std::reverse(section.begin(), section.end());
        for (int& index : triangles) index = n - 1 - index;
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (twice_signed_area(section, &triangles[t], 3) < 0) std::swap(triangles[t + 1], triangles[t + 2]);
}

void draw_component_tube_mesh(const Component& k) {
    if (k.flags & kComponentHidden) return;
    if (prm::Debug > 3) print_printf("\ndraw\n");
    // The ring arrays hold max_nseg + 1 points: larger sections are cut to that size
    // (max_nseg may have been lowered after a section was installed or nseg set).
    const int capacity = std::max(max_nseg, 1);
    std::vector<int> triangles;
    CrossSection section;
    if (k.cross_section[0] && find_cross_section(k.cross_section, &section) && !section.points.empty()) {
        mesh_section = std::move(section.points);
        triangles = std::move(section.triangles);
        if ((int)mesh_section.size() > capacity) {
            mesh_section.resize((size_t)capacity);
            if (std::any_of(triangles.begin(), triangles.end(), [&](int i) { return i >= capacity; }))
                triangles.clear();
        }
    } else {
        const int sides = k.nseg < 2 ? prm::nsegments : k.nseg;
        mesh_section = make_circle_section(std::clamp(sides, 1, capacity));
    }
    turn_section_counter_clockwise(mesh_section, triangles);
    mesh_section_count = (int)mesh_section.size();
    if (first_ring_points.size() < mesh_section.size()) first_ring_points.resize(mesh_section.size());
    mesh_radius = k.cyl_rad != 0 ? k.cyl_rad : prm::sradius;

    int rings = k.ncur < 1 ? prm::ncurve : k.ncur;
    if (rings % 2) rings++;
    mesh_rings_per_bead = rings;
    mesh_twist_rate = k.twist;
    mesh_start_pending = true;
    sample_count = 0;
    smallest_step = DBL_MAX, largest_step = 0;
    if (prm::Debug > 5 && (rings != reported_rings || mesh_section_count != reported_sections)) {
        print_printf("end cap triangle count is %d\n", (int)triangles.size());
        print_printf("ncur = %d, nseg = %d\n", rings, mesh_section_count);
    }
    reported_rings = rings, reported_sections = mesh_section_count;
    if (mesh_hooks.per_component) mesh_hooks.per_component(k, mesh_section_count, rings, k.twist);

    mesh_first_bead = k.first_bead, mesh_last_bead = k.last_bead;
    const int beads = k.last_bead - k.first_bead + 1;
    if (!k.closed) draw_tube_mesh_end(0, triangles);
    mesh_arc_step = 2 * M_PI / (beads * std::max(prm::ncurve, 1));
    mesh_arc_parameter = 0;
    if (k.closed) {
        for (int b = k.first_bead; b <= k.last_bead; b++)
            add_bezier_mesh_samples(b, b == k.first_bead ? k.last_bead : b - 1,
                                    b == k.last_bead ? k.first_bead : b + 1);
        const Point first = mesh_first_sample, frame_point = mesh_first_frame_point;
        add_tube_mesh_sample(first);
        add_tube_mesh_sample(frame_point);
    } else {
        for (int b = k.first_bead + 1; b < k.last_bead; b++) add_bezier_mesh_samples(b, b - 1, b + 1);
        draw_tube_mesh_end(1, triangles);
    }
    if (prm::Debug > 3)
        print_printf("Y magDiff in (%f, %f) for ncur = %d, nseg = %d\nend of draw %d\n",
                     smallest_step == DBL_MAX ? 0.0 : smallest_step, largest_step, rings, mesh_section_count,
                     sample_count);
}
