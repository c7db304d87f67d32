/*
 * Builds the patches of a spun or twist-spun knot, or the triangles of a suspended link, and
 * projects them to three dimensions. A spun build installs the projection, settles the style and
 * gets the record array, then either respins or only projects the stored corners again. A respin
 * walks the arc bead by bead, converts the beads to spin-frame coordinates and sweeps each edge
 * through a full turn. The spin frame should be computed before a build; the twist frame is set up
 * inside a respin when tsn is non-zero. A successful build of one surface marks the other invalid.
 */
#include "fourd/spun_surface.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "fourd/fourd.h"
#include "fourd/fourd_panel.h"
#include "fourd/spin_state.h"
#include "model/bead_store.h"
#include "render/drawing_state.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/text_strings.h"

using namespace fourd;

namespace fourd {
SpunSurface spun_surface;
SpinFrame spin_frame;
TwistFrame twist_frame;
int spin_plane_beads[2] = {0, 1};
int spin_plane_beads_applied[2] = {-1022, -1022};
}  // namespace fourd

namespace {

constexpr double kTwoPi = 2 * M_PI;

Point minus(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }
Point cross(const Point& a, const Point& b) {
    return Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The unit of v; a zero vector stays as it is.
Point unit(const Point& v) {
    const double length = std::sqrt(dot(v, v));
    if (length == 0) return v;
    return Point{v.x / length, v.y / length, v.z / length};
}
Point negated(const Point& v) { return Point{-v.x, -v.y, -v.z}; }

// The patch normal unit((P3 - P1) x (P0 - P2)) and its negation.
void set_patch_normals(SpinSegment4ds& r) {
    // The product is taken of the two diagonals, not of two sides, so a patch that has shrunk to a
    // triangle still gets a normal. Corners (0,0,0), (1,0,0), (1,1,0), (0,1,0) give (-1,1,0) x
    // (-1,-1,0) = (0,0,2), hence (0,0,1). A patch without area gets a zero normal.
    const Point* p = r.projected;
    const Point n = cross(minus(p[3], p[1]), minus(p[0], p[2]));
    const double length = std::sqrt(dot(n, n));
    // one division for the three coordinates (a frame of the animation does this for
    // every record)
    const double scale = length == 0 ? 1 : 1 / length;
    r.normal = Point{n.x * scale, n.y * scale, n.z * scale};
    r.back_normal = negated(r.normal);
}

// Installs the projection again when its mode was changed behind the builds.
void refresh_projection() {
    build_rotation();
    if (render::projection_4d_mode != installed_projection_4d_mode) install_4d_projection();
}

// Runs after refresh_projection in both builds, because the tips must be projected with the same
// rotation and mode as the surface.
void project_axis_tips() {
    const double tip = 1.1 * prm::p4dw;
    project_to_3D(spun_surface.axis_tips[0], vector4{tip, 0, 0, 0});
    project_to_3D(spun_surface.axis_tips[1], vector4{0, tip, 0, 0});
    project_to_3D(spun_surface.axis_tips[2], vector4{0, 0, tip, 0});
    project_to_3D(spun_surface.axis_tips[3], vector4{0, 0, 0, tip});
}

// One record from its four corners, projected, at the current record colour.
void append_record(const vector4& a, const vector4& b, const vector4& b_next, const vector4& a_next) {
    SpunSurface& s = spun_surface;
    if (s.count >= (int)s.records.size()) return;  // the array holds every arc edge
    SpinSegment4ds& r = s.records[s.count++];
    r.corner[0] = a;
    r.corner[1] = b;
    r.corner[2] = b_next;
    r.corner[3] = a_next;
    // The images are made at once, so a respin needs no separate pass of reproject_records.
    for (int k = 0; k < 4; k++) project_to_3D(r.projected[k], r.corner[k]);
    set_patch_normals(r);
    r.colour = s.record_colour;
    r.visible = 1;
}

// Frees the record array (a failed allocation or a fresh start).
void drop_records() {
    // Swapping with an empty vector gives the memory back, which clear() need not do. The -1 marks
    // match no bead count, so the next build allocates again.
    std::vector<SpinSegment4ds>().swap(spun_surface.records);
    spun_surface.capacity = 0;
    spun_surface.count = 0;
    spun_surface.records_bead_count = -1;
    spun_surface.records_steps = -1;
}

// The record array for bead count x `4dss` records; false after the report when memory
// cannot be had.
bool allocate_records(int beads, int steps) {
    SpunSurface& s = spun_surface;
    drop_records();
    s.records_bead_count = beads;
    s.records_steps = steps;
    // Fresh records are zeroed, so the next build has to respin and not merely project them.
    s.needs_respin = 1;
    // The product is formed in 64 bits so that it cannot wrap before the test below. A step count
    // of zero or less asks for no records, and the spin functions then add none.
    const long long wanted = (long long)beads * (steps > 0 ? steps : 0);
    if (prm::Debug) print_output_text("Getting memory for SpinSegment4ds.\n");
    // The byte total must fit an int, as the debug line prints it as one. At 280 bytes a record
    // the limit is 7669584 records: 1000 beads allow 7669 steps but not 7670.
    bool ok = wanted <= INT_MAX / (long long)sizeof(SpinSegment4ds);
    if (ok) {
        try {
            s.records.assign((size_t)wanted, SpinSegment4ds{});
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        drop_records();
        report_message("!Can't get memory for SpinSegment4ds.");
        s.spun_valid = 0;
        return false;
    }
    s.capacity = (int)wanted;
    if (prm::Debug)
        print_printf("Got %d segments (%d bytes).\n", s.capacity, s.capacity * (int)sizeof(SpinSegment4ds));
    return true;
}

// Bead k of the store as a point; indices are taken modulo the bead count.
const Point& bead(int k) {
    const int n = model::bead_count;
    // The second modulo corrects the negative remainder of C++: with 5 beads, -1 becomes -1 + 5 =
    // 4. The bead count must not be zero.
    return model::bead_positions[((k % n) + n) % n];
}

// Walks the arc from its first bead along bead_next to its last, adding one strip of patches per
// edge. It needs at least one bead, since indices are reduced modulo the count, and an allocated
// record array. The frame, style and tsn are noted first so that the next build can tell whether
// they changed.
void respin() {
    SpunSurface& s = spun_surface;
    s.count = 0;
    s.last_centre = spin_frame.centre;
    s.last_normal = spin_frame.normal;
    s.last_style = s.style;
    s.last_tsn = prm::tsn;
    if (prm::Debug) print_output_text("\nRespinning ... ");
    const int n = model::bead_count;
    const int last = ((spin_frame.last_arc_bead % n) + n) % n;
    int k = ((spin_frame.first_arc_bead % n) + n) % n;
    s.latitude_hue = 0;
    if (prm::tsn != 0) set_up_twist_spinning();
    // one component holds every bead, so the walk meets the last arc bead within n edges
    for (int edges = 0; edges < n; edges++) {
        const int l = model::bead_next[k];
        const Point a = spin_frame_coordinates(model::bead_positions[k]);
        const Point b = spin_frame_coordinates(model::bead_positions[l]);
        if (s.style >= 1 && s.style <= 3) s.record_colour = latitude_colour();
        // An edge twists when at least one end lies strictly between tsba and tsbb. With 2 and 6
        // and beads linked in number order, these are edges 2-3 to 5-6. Beads 2 and 6 lie on the
        // twist axis and do not move, so the strips meet the untwisted ones. With tsba >= tsbb no
        // bead qualifies, whatever the twist frame holds.
        const bool twisted =
            prm::tsn != 0 && ((prm::tsba < k && k < prm::tsbb) || (prm::tsba < l && l < prm::tsbb));
        if (twisted)
            twist_spin_line_segment(a, b);
        else
            spin_line_segment(a, b);
        // Tested after the edge is added, so the edge into the last bead is included. If the first
        // and last beads are equal, the walk goes once round the knot.
        if (l == last) break;
        k = l;
    }
    s.needs_respin = 0;
    if (prm::Debug) print_output_text("Done.\n\n");
}

// The installed projection with its depth, its settings read once for all records:
// R p, then the image of the mode (the same arithmetic as project_to_3D_with_depth).
void reproject_records(SpinSegment4ds* records, int count, bool by_depth) {
    // The matrix is stored by columns, so the new x uses m[0], m[4], m[8] and m[12]. The stored
    // corners stay unrotated, and repeated turning therefore adds no rounding error to them.
    const double* m = rotation_4d;
    const int mode = installed_projection_4d_mode;
    const double eye = prm::p4deye;
    const int slice = prm::p4dsl;
    for (int i = 0; i < count; i++) {
        SpinSegment4ds& r = records[i];
        double depths[4];
        for (int k = 0; k < 4; k++) {
            const vector4& p = r.corner[k];
            const vector4 q{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * p.w,
                            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] * p.w,
                            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] * p.w,
                            m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] * p.w};
            depths[k] = project_rotated_point(mode, q, eye, slice, r.projected[k]);
        }
        set_patch_normals(r);
        // Without by_depth, the colour and visibility of the record stay as they were.
        if (by_depth) depth_colour(r, depths);
    }
}

}  // namespace

// Measures p from the centre along the three frame directions, which gives true lengths only while
// these are unit vectors. With the default directions and centre (1,2,3), the point (4,6,8)
// becomes (3,4,5).
Point spin_frame_coordinates(const Point& p) {
    const Point d = minus(p, spin_frame.centre);
    return Point{dot(d, spin_frame.in_plane), dot(d, spin_frame.axis), dot(d, spin_frame.normal)};
}

// ---------------------------------------------------------------------------
// Spinning one arc edge

void spin_line_segment(const Point& a, const Point& b) {
    const int n = prm::p4dss;
    if (n <= 0) return;
    // x and y stay fixed while z turns in the z-w plane. With 4 steps, a point with z = 2 has (z,
    // w) = (2,0), (0,2), (-2,0), (0,-2) and again (2,0), up to rounding. A point with z = 0 does
    // not move, so its side of each patch has no length.
    const double delta = kTwoPi / n;
    vector4 A{a.x, a.y, a.z, 0}, B{b.x, b.y, b.z, 0};
    double phi = delta;
    for (int step = 0; step < n; step++, phi += delta) {
        const double c = std::cos(phi), s = std::sin(phi);
        const vector4 A1{a.x, a.y, a.z * c, a.z * s};
        const vector4 B1{b.x, b.y, b.z * c, b.z * s};
        append_record(A, B, B1, A1);
        // The far side of this patch becomes the near side of the next, so neighbours share
        // exactly equal corners and leave no gap.
        A = A1;
        B = B1;
    }
}

void twist_spin_line_segment(const Point& a, const Point& b) {
    const int n = prm::p4dss;
    if (n <= 0) return;
    const double delta = kTwoPi / n;
    vector4 A{a.x, a.y, a.z, 0}, B{b.x, b.y, b.z, 0};
    double phi = delta;
    for (int step = 0; step < n; step++, phi += delta) {
        Point ta, tb;
        // The twist starts from the original point at each step, not from the last result, and
        // comes before the spin because it acts in the three spin-frame coordinates. After the
        // full turn the twist angle is tsn whole turns, so a whole tsn closes the strip.
        twist_spin_adjust(ta, a, phi);
        twist_spin_adjust(tb, b, phi);
        const double c = std::cos(phi), s = std::sin(phi);
        const vector4 A1{ta.x, ta.y, ta.z * c, ta.z * s};
        const vector4 B1{tb.x, tb.y, tb.z * c, tb.z * s};
        append_record(A, B, B1, A1);
        A = A1;
        B = B1;
    }
}

void set_up_twist_spinning() {
    if (prm::Debug) print_output_text(" * Twist spinning * ");
    // Returning with the old frame is harmless here, as respin then finds no edge between the two
    // beads to twist.
    if (prm::tsba >= prm::tsbb) {
        report_message("!Bad order for tsba and tsbb.  You'll get ordinary spinning.");
        return;
    }
    if (model::bead_count == 0) return;
    TwistFrame& t = twist_frame;
    t.twists = prm::tsn;
    const Point& p = bead(prm::tsba);
    const Point& q = bead(prm::tsbb);
    const Point m{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
    t.centre = spin_frame_coordinates(m);
    const Point d = minus(p, m);
    // d is a direction, so it is only projected on the frame; spin_frame_coordinates would also
    // subtract the centre. The axis u runs from the midpoint to bead tsba, and v and w complete a
    // right-handed set for the turn in twist_spin_adjust.
    t.u = unit(Point{dot(d, spin_frame.in_plane), dot(d, spin_frame.axis), dot(d, spin_frame.normal)});
    Point perpendicular;
    point_perpendicular(perpendicular, t.u);
    t.v = unit(perpendicular);
    t.w = cross(t.u, t.v);
}

void twist_spin_adjust(Point& out, const Point& p, double phi) {
    const TwistFrame& t = twist_frame;
    // The part along u is kept and the parts along v and w are turned by alpha. With 2 twists and
    // phi at 90 degrees, alpha is 180 degrees, so (b, c) = (1, 0) becomes (-1, 0).
    const double alpha = phi * t.twists;
    const Point d = minus(p, t.centre);
    const double b = dot(t.v, d), c = dot(t.w, d), e = dot(t.u, d);
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    const double bv = b * ca - c * sa, cw = b * sa + c * ca;
    out = Point{t.centre.x + t.u.x * e + t.v.x * bv + t.w.x * cw,
                t.centre.y + t.u.y * e + t.v.y * bv + t.w.y * cw,
                t.centre.z + t.u.z * e + t.v.z * bv + t.w.z * cw};
}

// ---------------------------------------------------------------------------
// Builds

int build_spun_surface() {
    SpunSurface& s = spun_surface;
    if (!spin_surface_from_file && model::component_count != 1) {
        report_message("!Spinning only implemented for proper knots.");
        return 0;
    }
    // An edit of the link forgets the plane: the records then belong to the old link,
    // so the knot is spun afresh whatever the frame says.
    const bool unpositioned = !spin_surface_from_file && !spin_plane_valid;
    if (unpositioned) report_message("!Spin plane not positioned! \n         Results are unpredictable.");
    s.kind = kSurfaceSpun;
    refresh_projection();
    // The style must be settled before it is compared with last_style and before anything is
    // coloured.
    derive_4d_drawing_style();
    if (!spin_surface_from_file &&
        (s.records.empty() || s.records_bead_count != model::bead_count || s.records_steps != prm::p4dss)) {
        if (!allocate_records(model::bead_count, prm::p4dss)) return 0;
    }
    project_axis_tips();
    s.record_colour = 0;
    // Read after the allocation, which may have raised needs_respin. An unpositioned plane is
    // reported but still spun with the frame as it stands.
    bool due = s.needs_respin != 0 || unpositioned;
    if (!spin_surface_from_file) {
        // The axis directions are not compared: a changed centre or normal is what reveals a moved
        // plane here. The comparison is exact, so even a tiny difference respins.
        const Point &c = spin_frame.centre, &n = spin_frame.normal;
        if (c.x != s.last_centre.x || c.y != s.last_centre.y || c.z != s.last_centre.z ||
            n.x != s.last_normal.x || n.y != s.last_normal.y || n.z != s.last_normal.z ||
            prm::tsn != s.last_tsn || s.style != s.last_style)
            due = true;
    }
    // a loaded surface has no knot to respin; only a new spin plane clears its flag
    if (due && !(spin_surface_from_file && model::bead_count == 0))
        respin();
    else
        reproject_spun_surface();
    set_knot_drawing_mode(kDrawFourDScene);
    s.suspension_valid = 0;
    s.spun_valid = 1;
    prm::dirty = 1;
    set_show_mask("-labels");
    if (core::graphics_on && s.style == 0) set_face_culling(1);
    return 1;
}

void suspend_knot_in_4d_aux() {
    SpunSurface& s = spun_surface;
    s.kind = kSurfaceSuspension;
    refresh_projection();
    const int n = model::bead_count;
    // The array is kept while the bead count is unchanged, since the loop below overwrites every
    // edge in it.
    if (s.suspension.empty() || s.suspension_bead_count != n) {
        try {
            s.suspension.assign((size_t)n, Segment4ds{});
            s.suspension_bead_count = n;
        } catch (const std::bad_alloc&) {
            std::vector<Segment4ds>().swap(s.suspension);
            s.suspension_bead_count = -1;
            print_output_text("Can't get memory for Segment4ds.\n");
            s.suspension_valid = 0;
            return;
        }
    }
    project_to_3D(s.poles[0], vector4{0, 0, 0, prm::p4dw});
    project_to_3D(s.poles[1], vector4{0, 0, 0, -prm::p4dw});
    project_axis_tips();
    // the normal of the triangle p q r, unnormalised when it has no area
    auto triangle_normal = [](const Point& p, const Point& q, const Point& r) {
        return unit(cross(minus(q, p), minus(r, p)));
    };
    for (int i = 0; i < n; i++) {
        const int j = (i + 1) % n;
        Segment4ds& e = s.suspension[i];
        const Point& pi = model::bead_positions[i];
        const Point& pj = model::bead_positions[j];
        project_to_3D(e.first, vector4{pi.x, pi.y, pi.z, 0});
        project_to_3D(e.second, vector4{pj.x, pj.y, pj.z, 0});
        e.north_normal = triangle_normal(e.first, e.second, s.poles[0]);
        // The beads are swapped because the south pole lies opposite the north one, which keeps
        // both normals on the same side. For an edge from (0,0,0) to (1,0,0) with poles at (0,0,1)
        // and (0,0,-1), both come out as (0,-1,0).
        e.south_normal = triangle_normal(e.second, e.first, s.poles[1]);
        e.north_back_normal = negated(e.north_normal);
        e.south_back_normal = negated(e.south_normal);
    }
    set_knot_drawing_mode(kDrawFourDScene);
    s.suspension_valid = 1;
    s.spun_valid = 0;
    prm::dirty = 1;
    if (core::graphics_on && s.style == 0) set_face_culling(1);
}

void reproject_spun_surface() {
    SpunSurface& s = spun_surface;
    reproject_records(s.records.data(), s.count, s.style >= 10);
}

// ---------------------------------------------------------------------------
// Display defaults

void set_4d_axis_labels(const char* x, const char* y, const char* z, const char* w) {
    const char* labels[4] = {x, y, z, w};
    // The labels go through "%s" so that a percent sign in one is copied as text. A longer label
    // is cut to fit and still ends in a null.
    for (int k = 0; k < 4; k++) std::snprintf(axis_labels_4d[k], sizeof axis_labels_4d[k], "%s", labels[k]);
}

void reset_4d_display_letters() { spin_display_flags = 1; }
