#include "render/primitives.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/drawing_hooks.h"
#include "render/extras.h"
#include "render/text_drawing.h"
#include "render/tube_surface.h"

using namespace render;

namespace render {
unsigned int material_display_lists[kMaterialListCount] = {};
}  // namespace render

void call_display_list(int index) {
    if (!core::graphics_on || index < 0 || index >= kMaterialListCount) return;
    if (material_display_lists[index]) glCallList(material_display_lists[index]);
}

// ---------------------------------------------------------------------------
// The cross-section

// Sides of the cross-section for the current `nsegments`, with the shared cos/sin
// tables (tube_surface.h) brought up to date when they were computed for another.
static int cross_section_sides() {
    const int wanted = std::clamp(prm::nsegments, 2, max_nseg);
    if (ring_table_sides != wanted) compute_cross_section_table();
    return ring_table_sides;
}

// cos_i a + sin_i b, the index taken modulo the sides, so that side n is side 0 exactly.
static inline Point ring_direction(const Point& a, const Point& b, int i, int n) {
    i %= n;
    const double c = ring_cos_table[i], s = ring_sin_table[i];
    return Point{c * a.x + s * b.x, c * a.y + s * b.y, c * a.z + s * b.z};
}

static inline Point plus(const Point& p, const Point& d) { return Point{p.x + d.x, p.y + d.y, p.z + d.z}; }

static inline Point unit_or_same(const Point& v) {
    Point u = v;
    point_unit(u, v);
    return u;
}

// The quad in the shared buffer through the hooks, counted.
static inline void emit_counted_quad() {
    emit_buffered_quad();
    prm::par_Npoly++;
}

// ---------------------------------------------------------------------------
// Plain cylinders

// The two offset vectors (u, v) across the axis p - q, each of length radius; false
// when p equals q.
static bool cylinder_frame(const Point& p, const Point& q, double radius, Point& u, Point& v) {
    if (points_equal(p, q)) return false;
    Point d;
    point_subtract(d, p, q);
    point_perpendicular(u, d);
    point_cross(v, d, u);
    point_unit(u, u);
    point_unit(v, v);
    point_scale(u, u, radius);
    point_scale(v, v, radius);
    return true;
}

void draw_cylinder_between(const Point& p, const Point& q, double radius) {
    Point u, v;
    if (!cylinder_frame(p, q, radius, u, v)) return;
    const int n = cross_section_sides();
    Point offset = ring_direction(u, v, 0, n);
    for (int i = 0; i < n; i++) {
        const Point next_offset = ring_direction(u, v, i + 1, n);
        const Point n_next = unit_or_same(next_offset), n_this = unit_or_same(offset);
        quad_corners[0] = plus(p, next_offset);
        quad_corners[1] = plus(p, offset);
        quad_corners[2] = plus(q, offset);
        quad_corners[3] = plus(q, next_offset);
        quad_normals[0] = quad_normals[3] = n_next;
        quad_normals[1] = quad_normals[2] = n_this;
        emit_counted_quad();
        offset = next_offset;
    }
}

void draw_cylinder_outline(const Point& p, const Point& q, double radius) {
    if (!core::graphics_on) return;
    Point u, v;
    if (!cylinder_frame(p, q, radius, u, v)) return;
    const int n = cross_section_sides();
    for (int i = 0; i < n; i++) {
        const Point a = ring_direction(u, v, i, n), b = ring_direction(u, v, i + 1, n);
        const Point corners[4] = {plus(p, b), plus(p, a), plus(q, a), plus(q, b)};
        glBegin(GL_LINE_LOOP);
        for (const Point& c : corners) glVertex3d(c.x, c.y, c.z);
        glEnd();
    }
}

// ---------------------------------------------------------------------------
// Mitred cylinders

// The plane of the ring at joint x between the segments towards `before` and `after`:
// it is spanned by w1 (the bisector of the joint) and n, and perpendicular to the mean
// direction of the two segments. A straight joint has no bisector: any direction
// across the segment serves.
static void joint_frame(const Point& before, const Point& x, const Point& after, Point& w1, Point& n) {
    Point s, t, w2;
    point_subtract(s, after, x);
    point_subtract(t, before, x);
    point_unit(s, s);
    point_unit(t, t);
    point_subtract(w2, s, t);
    if (point_length_squared(w2) < 1e-20) w2 = s;  // the path folds back on itself
    point_unit(w2, w2);
    point_add(w1, s, t);
    if (point_length_squared(w1) < 1e-20 || points_parallel(w1, w2)) point_perpendicular(w1, w2);
    point_unit(w1, w1);
    point_cross(n, w2, w1);
    point_unit(n, n);
    // re-square w1 against the mean direction (it is across it already unless t was zero)
    point_cross(w1, n, w2);
}

// The ring side whose direction points most along e (the first of equals wins).
static int best_ring_start(const Point& w1, const Point& n, const Point& e, int sides) {
    int best = 0;
    double best_dot = point_dot(ring_direction(w1, n, 0, sides), e);
    for (int j = 1; j < sides; j++) {
        const double d = point_dot(ring_direction(w1, n, j, sides), e);
        if (d > best_dot) best_dot = d, best = j;
    }
    return best;
}

// The ring direction r stretched so that its component along the normal is the radius.
static inline Point mitred_corner(const Point& at, const Point& r, const Point& normal, double radius) {
    const double along = point_dot(normal, r);
    const double s = std::fabs(along) > 1e-9 ? radius / along : radius;
    return Point{at.x + s * r.x, at.y + s * r.y, at.z + s * r.z};
}

void draw_mitred_cylinder(const Point& prev, const Point& a, const Point& b, const Point& next,
                          double radius) {
    if (prm::nsegments < 2 || points_equal(a, b)) return;
    const int n = cross_section_sides();
    Point d, e1, e2;
    point_subtract(d, b, a);
    point_unit(d, d);
    complete_orthogonal_frame(e1, e2, d);

    Point start_w1, start_n, end_w1, end_n;
    joint_frame(prev, a, b, start_w1, start_n);
    joint_frame(a, b, next, end_w1, end_n);
    const int js = best_ring_start(start_w1, start_n, e1, n);
    const int je = best_ring_start(end_w1, end_n, e1, n);

    for (int k = 0; k < n; k++) {
        const Point n_next = ring_direction(e1, e2, k + 1, n), n_this = ring_direction(e1, e2, k, n);
        quad_normals[0] = quad_normals[3] = n_next;
        quad_normals[1] = quad_normals[2] = n_this;
        quad_corners[0] = mitred_corner(b, ring_direction(end_w1, end_n, je + k + 1, n), n_next, radius);
        quad_corners[1] = mitred_corner(b, ring_direction(end_w1, end_n, je + k, n), n_this, radius);
        quad_corners[2] = mitred_corner(a, ring_direction(start_w1, start_n, js + k, n), n_this, radius);
        quad_corners[3] = mitred_corner(a, ring_direction(start_w1, start_n, js + k + 1, n), n_next, radius);
        emit_counted_quad();
    }
}

// ---------------------------------------------------------------------------
// End caps of open tubes

int end_cap_ring_count(int ncurve) { return ncurve < 4 ? 2 : ncurve / 2; }

// The cap polygon (the ring kept in cap_points) as one GL polygon facing along normal.
// The ring runs one way round the tube; the polygon is traversed counter-clockwise
// as seen from outside, so both caps face outwards whichever way that is.
static void draw_cap_polygon(const Point& normal, int sides) {
    if (!core::graphics_on || prm::nsegments < 3 || point_is_zero(normal)) return;
    // Newell's normal of the ring in ring order
    Point winding{0, 0, 0};
    for (int i = 0; i < sides; i++) {
        const Point& a = cap_points[i];
        const Point& b = cap_points[(i + 1) % sides];
        winding.x += (a.y - b.y) * (a.z + b.z);
        winding.y += (a.z - b.z) * (a.x + b.x);
        winding.z += (a.x - b.x) * (a.y + b.y);
    }
    const bool reversed = point_dot(winding, normal) < 0;
    glBegin(GL_POLYGON);
    glNormal3d(normal.x, normal.y, normal.z);
    for (int i = 0; i < sides; i++) {
        const Point& p = cap_points[reversed ? sides - 1 - i : i];
        glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
}

void draw_tube_end_cap(int at_end, int c) {
    if (c < 0 || c >= model::component_count) return;
    const Component& k = model::component_table[c];
    const int rings = end_cap_ring_count(prm::ncurve);
    const double step = 1.0 / rings;
    const int sides = ring_table_sides;
    Point m, d;
    if (at_end) {
        const int last = k.last_bead;
        const Point& l = model::bead_positions[last];
        point_midpoint(m, model::bead_positions[model::bead_prev[last]], l);
        point_subtract(d, l, m);
        point_scale(d, d, step);
        for (int i = 1; i <= rings; i++)
            add_tube_sample(i == rings ? l : Point{m.x + i * d.x, m.y + i * d.y, m.z + i * d.z});
        std::copy(ring_points, ring_points + sides, cap_points);
        draw_cap_polygon(unit_or_same(d), sides);
    } else {
        const int first = k.first_bead;
        const Point& f = model::bead_positions[first];
        point_midpoint(m, f, model::bead_positions[model::bead_next[first]]);
        point_subtract(d, m, f);
        point_scale(d, d, step);
        // the sample before the first bead only gives the ring builder its direction
        add_tube_sample(Point{f.x - d.x, f.y - d.y, f.z - d.z});
        add_tube_sample(f);
        std::copy(ring_points, ring_points + sides, cap_points);
        for (int i = 1; i <= rings - 2; i++)
            add_tube_sample(Point{f.x + i * d.x, f.y + i * d.y, f.z + i * d.z});
        Point back;
        point_negate(back, d);
        draw_cap_polygon(unit_or_same(back), sides);
    }
}

// ---------------------------------------------------------------------------
// Debug markers

void draw_debug_point_label(const Point& p, int number) {
    if (!core::graphics_on) return;
    glDisable(GL_LIGHTING);
    glColor3d(1, 1, 1);
    glPointSize(4);
    glBegin(GL_POINTS);
    glVertex3d(p.x, p.y, p.z);
    glEnd();
    char text[24];
    std::snprintf(text, sizeof text, "  %d", number);
    draw_text_8x13_at(text, p.x, p.y, p.z);
    glPointSize(1);
    glEnable(GL_LIGHTING);
}

void draw_debug_frame(const Point& o, const Point& u, const Point& v, const Point& w) {
    if (!core::graphics_on) return;
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    const struct {
        const Point& axis;
        double r, g, b;
    } axes[] = {{u, 1, 0.3, 0.3}, {v, 0.3, 1, 0.3}, {w, 0.3, 0.3, 1}};
    for (const auto& a : axes) {
        glColor3d(a.r, a.g, a.b);
        glVertex3d(o.x, o.y, o.z);
        glVertex3d(o.x + a.axis.x, o.y + a.axis.y, o.z + a.axis.z);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

// ---------------------------------------------------------------------------
// The bead sphere

namespace render {
unsigned int bead_sphere_list = 0;
int bead_sphere_list_valid = 0;
void (*marker_placement_observer)(MarkerKind kind, const Point& at, double size) = nullptr;
}  // namespace render

void invalidate_bead_sphere_list() { bead_sphere_list_valid = 0; }

// Compiles whatever `body` draws into the sphere list, allocating the id the first time.
template <typename Body>
static void compile_bead_sphere_list(Body body) {
    bead_sphere_list_valid = 1;
    add_reset_hook(invalidate_bead_sphere_list, "resetBeadDlist", kResetHookBeadList);
    if (!core::graphics_on) return;
    if (!bead_sphere_list) bead_sphere_list = glGenLists(1);
    glNewList(bead_sphere_list, GL_COMPILE);
    body();
    glEndList();
}

void ensure_bead_sphere_list(int slices, int stacks) {
    if (bead_sphere_list_valid && (bead_sphere_list || !core::graphics_on)) return;
    compile_bead_sphere_list([=] { solid_sphere(slices, stacks, 1.0); });
}

void rebuild_bead_sphere_list(int slices, int stacks) {
    if (slices == 0) {
        compile_bead_sphere_list([] {
            glPushMatrix();
            glScaled(0.8660254037844386, 0.8660254037844386, 0.8660254037844386);
            draw_cube();
            glPopMatrix();
        });
        return;
    }
    slices = slices < 6 ? 5 : std::min(slices, 60);
    stacks = stacks < 7 ? 6 : std::min(stacks, 60);
    compile_bead_sphere_list([=] { solid_sphere(slices, stacks, 1.0); });
}

void draw_bead_sphere(const Point& centre, double radius) {
    if (marker_placement_observer) marker_placement_observer(kMarkerSphere, centre, radius);
    if (!core::graphics_on) return;
    ensure_bead_sphere_list();
    glPushMatrix();
    glTranslated(centre.x, centre.y, centre.z);
    glScaled(radius, radius, radius);
    glCallList(bead_sphere_list);
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Solids and the axes matrix

void load_axes_matrix(const Point& x, const Point& y, const Point& z) {
    if (!core::graphics_on) return;
    const double m[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
    glMultMatrixd(m);
}

void draw_coloured_polyline(const Point& rgb, std::span<const Point> points, bool closed) {
    if (!core::graphics_on) return;
    glColor3d(rgb.x, rgb.y, rgb.z);
    glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (const Point& p : points) glVertex3d(p.x, p.y, p.z);
    glEnd();
}

void draw_line_segment(const Point& a, const Point& b) {
    if (!core::graphics_on) return;
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}
