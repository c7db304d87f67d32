/*
 * Keeps the list of worms and generates the bead store from it. A worm's lengths and angles are
 * its source data; embed_worm accumulates the turns into frames and writes beads, frames and
 * segment keys from them, so a change of angles shows in the beads only after rebuild_worm_beads.
 * worm_use_current goes the other way, taking directions from the current beads and having
 * worm_uvw_to_angles measure angles before it rebuilds. Segment pointers stay valid until
 * free_all_worms deletes the arrays.
 */
#include "dna/worms.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "construct/construction_room.h"
#include "core/output.h"
#include "model/bead_store.h"
#include "model/store_edit.h"
#include "render/colours.h"
#include "render/display_options.h"
#include "ui/edit_tools.h"
#include "ui/windows.h"

using namespace dna;

namespace dna {
// Both ends are null when the list is empty. The list owns its worms, and each worm owns its
// segment array.
Worm* worm_head = nullptr;
Worm* worm_tail = nullptr;
int has_worms = 0;
// With a spread of 0 there is no scatter, so by default a worm gets 20 segments of length 1, each
// turned by 30 degrees in all three angles.
WormDraw worm_count_draw{20.0, 0.0};
WormDraw worm_length_draw{1.0, 0.0};
WormDraw worm_theta_draw{30.0, 0.0};
WormDraw worm_phi_draw{30.0, 0.0};
WormDraw worm_tau_draw{30.0, 0.0};
}  // namespace dna

namespace {

int worms_in_list() {
    int n = 0;
    for (Worm* w = worm_head; w; w = w->next) n++;
    return n;
}

void print_frame(const WormSegment& s) {
    print_printf("u = (%f, %f, %f)\nv = (%f, %f, %f)\nw = (%f, %f, %f)\n", s.u.x, s.u.y, s.u.z, s.v.x, s.v.y,
                 s.v.z, s.w.x, s.w.y, s.w.z);
}

}  // namespace

// The rows are the turned u, v and w axes, written in the axes before the turn. With theta = 90
// degrees and the others 0, u stays (1, 0, 0), v becomes (0, 0, 1) and w becomes (0, -1, 0). The
// last row does not contain tau: tau spins u and v about the segment and so bends only the
// segments after it.
void worm_update_matrix(Matrix3& a, double theta, double phi, double tau) {
    const double sa = std::sin(theta), ca = std::cos(theta);
    const double sb = std::sin(phi), cb = std::cos(phi);
    const double sc = std::sin(tau), cc = std::cos(tau);
    a[0] = cb * cc;
    a[1] = sa * sb * cc + ca * sc;
    a[2] = sa * sc - ca * sb * cc;
    a[3] = -cb * sc;
    a[4] = ca * cc - sa * sb * sc;
    a[5] = ca * sb * sc + sa * cc;
    a[6] = sb;
    a[7] = -sa * cb;
    a[8] = ca * cb;
}

Worm* create_worm(const Point& start, bool rebuild, int count) {
    if (count <= 0) count = round_to_int(random_normal(worm_count_draw.mean, worm_count_draw.spread));
    count = std::min(count, kMaxWormSegments);
    // A draw can still come out at zero or below, for example -3; such a worm gets one segment.
    if (count < 2) count = 1;
    // A drawn count may be far more than memory holds (up to 2e9 segments of 144 bytes):
    // refuse it instead of failing while the zeroed array is written.
    WormSegment* segments = count <= kMaxWormSegmentsHeld ? new (std::nothrow)
                                                                WormSegment[static_cast<size_t>(count)]()
                                                          : nullptr;
    // Reached both by a count above kMaxWormSegmentsHeld and by a failed allocation. Nothing is
    // linked yet, so the list is unchanged.
    if (!segments) {
        report_printf("!no memory for a worm of %d segments", count);
        return nullptr;
    }
    auto* worm = new Worm();
    worm->start = start;
    worm->segments = segments;
    worm->count = count;
    // Counted before the worm is linked, so the first one gets 0.
    worm->number = worms_in_list();
    worm->prev = worm_tail;
    if (worm_tail)
        worm_tail->next = worm;
    else
        worm_head = worm;
    worm_tail = worm;
    for (int i = 0; i < count; i++) {
        WormSegment& s = segments[i];
        s.length = random_normal(worm_length_draw.mean, worm_length_draw.spread);
        s.theta = random_normal(worm_theta_draw.mean, worm_theta_draw.spread) * kDegreesToRadians;
        s.phi = random_normal(worm_phi_draw.mean, worm_phi_draw.spread) * kDegreesToRadians;
        s.tau = random_normal(worm_tau_draw.mean, worm_tau_draw.spread) * kDegreesToRadians;
        // The links point into the one array, which is never resized; the null at the end keeps a
        // walk along next inside its own worm.
        s.next = i + 1 < count ? &segments[i + 1] : nullptr;
    }
    has_worms = 1;
    // Callers that overwrite the drawn segments pass false, so that beads are not generated from
    // values about to be replaced.
    if (rebuild) rebuild_worm_beads();
    return worm;
}

// A worm of n segments needs n + 1 beads, 21 for 20 segments. The first segment is turned too,
// starting from the coordinate axes: with all angles 0 the worm runs along z. Two segments of
// length 1 from the origin, each with theta = 90 degrees, give the beads (0, 0, 0), (0, -1, 0) and
// (0, -1, -1).
bool embed_worm(Worm& worm) {
    if (!reserve_construction_space(worm.count + 1, 1, false)) {
        report_printf("!Failed to embed worm #%d", worm.number);
        return false;
    }
    const int s = model::bead_count;
    Point* p = model::bead_positions;
    p[s] = worm.start;
    Matrix3 frame, turn, next;
    matrix3_set_identity(frame);
    for (int i = 0; i < worm.count; i++) {
        WormSegment& g = worm.segments[i];
        worm_update_matrix(turn, g.theta, g.phi, g.tau);
        // The new turn goes on the left because the rows are axes: it then acts in the running
        // frame, and a change in one segment swings everything after it.
        matrix3_multiply(next, turn, frame);
        frame = next;
        g.u = Point{frame[0], frame[1], frame[2]};
        g.v = Point{frame[3], frame[4], frame[5]};
        g.w = Point{frame[6], frame[7], frame[8]};
        // Leaving here skips add_component_from_new_beads, so the positions written so far do not
        // become a component.
        if (!frame_is_orthonormal(g.u, g.v, g.w)) {
            print_frame(g);
            return false;
        }
        g.start = p[s + i];
        g.bead_index = s + i;
        // The assignment first copies this bead into the next slot, and the call then shifts that
        // copy by the length along w.
        point_add_xyz(p[s + i + 1] = p[s + i], g.length * g.w.x, g.length * g.w.y, g.length * g.w.z);
    }
    add_component_from_new_beads(worm.count + 1, 0);
    return true;
}

// Deletes every component, including those no worm generated. Keys are handed out afresh in list
// order: after a first worm with 20 segments on beads 0 to 20, the second starts at key 21.
void rebuild_worm_beads() {
    delete_all_components();
    for (Worm* w = worm_head; w; w = w->next) embed_worm(*w);
    post_redisplay();
}

WormSegment* worm_find_segment(int bead) {
    for (Worm* w = worm_head; w; w = w->next)
        for (int i = 0; i < w->count; i++)
            if (w->segments[i].bead_index == bead) return &w->segments[i];
    return nullptr;
}

bool worms_present() { return has_worms != 0; }

void free_all_worms() {
    for (Worm* w = worm_head; w;) {
        // Read before the delete, since the link is gone with the worm.
        Worm* next = w->next;
        delete[] w->segments;
        delete w;
        w = next;
    }
    worm_head = worm_tail = nullptr;
    has_worms = 0;
}

// Needs u, v and w filled in for every segment. Each frame is measured against the one before it,
// held in P, Q, R, which start as the coordinate axes just as embed_worm starts from the identity.
void worm_uvw_to_angles(Worm& worm) {
    Point P{1, 0, 0}, Q{0, 1, 0}, R{0, 0, 1};
    for (int i = 0; i < worm.count; i++) {
        WormSegment& s = worm.segments[i];
        Point a, b, c, scaled;
        point_scale(scaled, P, point_dot(s.w, P));
        point_subtract(a, s.w, scaled);
        point_unit(a, a);
        // a is the part of w across P, and its angle from Q runs 90 degrees ahead of theta. Adding
        // 270 degrees and wrapping removes that: for theta = 30 the arctangent gives 120, the sum
        // is 390 and the result 30.
        s.theta =
            floor_modulo(std::atan2(point_dot(a, R), point_dot(a, Q)) + 4.71238898038469, 6.283185307179586);
        // Rounding can push the dot product of two unit vectors just past 1, where acos would
        // return NaN; hence the clamp.
        s.phi = std::acos(std::clamp(point_dot(a, s.w), -1.0, 1.0));
        point_cross(b, a, s.w);
        point_unit(b, b);
        point_cross(c, b, s.w);
        s.tau = 6.283185307179586 - std::acos(std::clamp(point_dot(c, s.u), -1.0, 1.0));
        P = s.u;
        Q = s.v;
        R = s.w;
    }
}

void worm_use_current() {
    if (model::component_count == 0) {
        report_message("!No current knot or link.");
        return;
    }
    free_all_worms();
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        // Counts edges: beads 0 to 4 give 4 when open and 5 when closed. A single open bead gives
        // 0 and is passed over.
        const int d = k.last_bead - k.first_bead + (k.closed ? 1 : 0);
        if (d <= 0) {
            report_message("!Inappropriate number of edges in component.");
            continue;
        }
        // No rebuild here: it would delete the components this loop is still reading. The single
        // rebuild after the loop serves all the worms.
        Worm* worm = create_worm(model::bead_positions[k.first_bead], false, d);
        if (!worm) continue;
        for (int j = 0; j < d; j++) {
            WormSegment& s = worm->segments[j];
            const int b = k.first_bead + j;
            // The closing edge of a closed component leads back to its first bead.
            const int n = b == k.last_bead ? k.first_bead : b + 1;
            point_subtract(s.w, model::bead_positions[n], model::bead_positions[b]);
            // The length has to be taken before w is scaled to a unit vector.
            s.length = point_length(s.w);
            point_unit(s.w, s.w);
            // The beads fix only the direction w; u and v are filled in to complete the frame.
            complete_orthogonal_frame(s.u, s.v, s.w);
        }
        worm_uvw_to_angles(*worm);
    }
    rebuild_worm_beads();
}

bool worm_set_angles(int first, int last, bool whole_worm, double theta, double phi, double tau) {
    WormSegment* s = worm_find_segment(first);
    if (!s) {
        report_printf("!No worm segment with ID `%d'.", first);
        return false;
    }
    // The links end with the worm, so a range never runs into the next one: keys 18 to 25 in a
    // worm with keys 0 to 19 change only 18 and 19. Angles are replaced, not added to.
    for (WormSegment* g = s; g && (g == s || whole_worm || g->bead_index <= last); g = g->next) {
        g->theta = theta;
        g->phi = phi;
        g->tau = tau;
    }
    rebuild_worm_beads();
    return true;
}

// Draws from the angles rather than the beads. Rotating about x, y and z in this order repeats the
// turn of worm_update_matrix, and moving by the length along the turned z axis reaches the next
// segment's start. The saved matrix lets each worm begin from its own start point.
void render_worms() {
    for (Worm* w = worm_head; w; w = w->next) {
        glPushMatrix();
        glTranslated(w->start.x, w->start.y, w->start.z);
        for (int i = 0; i < w->count; i++) {
            const WormSegment& s = w->segments[i];
            glRotated(s.theta * kRadiansToDegrees, 1, 0, 0);
            glRotated(s.phi * kRadiansToDegrees, 0, 1, 0);
            glRotated(s.tau * kRadiansToDegrees, 0, 0, 1);
            glBegin(GL_LINES);
            set_gl_colour_packed(render::colx);
            glVertex3d(0, 0, 0);
            glVertex3d(1, 0, 0);
            set_gl_colour_packed(render::coly);
            glVertex3d(0, 0, 0);
            glVertex3d(0, 1, 0);
            set_gl_colour_packed(render::colz);
            glVertex3d(0, 0, 0);
            glVertex3d(0, 0, 1);
            // The lines must be closed before the matrix calls that follow, which OpenGL does not
            // allow between glBegin and glEnd.
            glEnd();
            glTranslated(0, 0, s.length);
        }
        glPopMatrix();
    }
}

void install_worm_pivot_services() {
    WormPivotServices services;
    services.present = [] { return worms_present(); };
    services.find_segment = [](int bead) -> void* { return worm_find_segment(bead); };
    // Hands out a pointer to the stored angle, in radians: 0 is theta, 1 is phi, and other values
    // give tau. Writing through it moves no beads until rebuild_beads is called.
    services.angle = [](void* segment, int which) -> double* {
        auto* s = static_cast<WormSegment*>(segment);
        return which == 0 ? &s->theta : which == 1 ? &s->phi : &s->tau;
    };
    services.next_segment = [](void* segment) -> void* { return static_cast<WormSegment*>(segment)->next; };
    services.rebuild_beads = rebuild_worm_beads;
    set_worm_pivot_services(services);
}
