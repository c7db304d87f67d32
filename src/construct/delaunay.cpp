/*
 * Builds a Delaunay mesh from the x and y of the beads, then draws it, prints it or writes it as
 * an OBJ file. Triangulation starts from a seed triangle and takes the other points outwards from
 * its circumcentre: a hash by direction finds a nearby hull point, new triangles join the point to
 * the hull edges it can see, and legalise flips edges that fail the circle test. Drawing, printing
 * and export share one mesh and call triangulate_beads first, so its indices match the current
 * beads. Height plays no part in choosing triangles but is kept in the output.
 */
#include "construct/delaunay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/knot_drawer.h"

using namespace construct;

namespace construct {

// Overwritten by each triangulate_beads call; test ok before reading triangles, since a failed run
// can leave the list empty.
DelaunayTriangulation delaunay_mesh;
unsigned int delaunay_colour = 0xffffffffu;
double delaunay_line_width = 1.0;

}  // namespace construct

namespace {

constexpr double kEps = 2.220446049250313e-16;

// True when p, q, r turn counterclockwise with y pointing up; collinear points give false. For
// (0,0), (1,0), (0,1) the value is 0 - 1 = -1, so true. The hull runs clockwise, so true for a
// point p and hull edge q to r means p lies outside that edge and can see it.
bool orient(double px, double py, double qx, double qy, double rx, double ry) {
    return (qy - py) * (rx - qx) - (qx - px) * (ry - qy) < 0;
}

// Returns the squared radius, which is enough to compare candidates: (0,0), (2,0), (0,2) have
// their centre at (1,1) and give 2. Coincident or collinear points give infinity, so they can
// never win the search for the smallest circle.
double circumradius(double ax, double ay, double bx, double by, double cx, double cy) {
    const double dx = bx - ax, dy = by - ay, ex = cx - ax, ey = cy - ay;
    const double bl = dx * dx + dy * dy, cl = ex * ex + ey * ey, d = 0.5 / (dx * ey - dy * ex);
    const double x = (ey * bl - dy * cl) * d, y = (dx * cl - ex * bl) * d;
    const double r = x * x + y * y;
    return std::isfinite(r) && bl > 0 && cl > 0 && (dx * ey - dy * ex) != 0
               ? r
               : std::numeric_limits<double>::infinity();
}

// Has no check for collinear points; the caller must already have found a finite circumradius for
// the same three.
void circumcentre(double ax, double ay, double bx, double by, double cx, double cy, double& x, double& y) {
    const double dx = bx - ax, dy = by - ay, ex = cx - ax, ey = cy - ay;
    const double bl = dx * dx + dy * dy, cl = ex * ex + ey * ey, d = 0.5 / (dx * ey - dy * ex);
    x = ax + (ey * bl - dy * cl) * d;
    y = ay + (dx * cl - ex * bl) * d;
}

// Expects a, b, c clockwise, as the other order reverses the sign. A point exactly on the circle
// gives false, so the four corners of a square do not make legalise flip to and fro.
bool in_circle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    const double dx = ax - px, dy = ay - py, ex = bx - px, ey = by - py, fx = cx - px, fy = cy - py;
    const double ap = dx * dx + dy * dy, bp = ex * ex + ey * ey, cp = fx * fx + fy * fy;
    return dx * (ey * cp - bp * fy) - dy * (ex * cp - bp * fx) + ap * (ex * fy - ey * fx) < 0;
}

// Replaces the true angle without trigonometry: 0 at direction (-1,0), 0.25 at (0,-1), 0.5 at
// (1,0), 0.75 at (0,1), then on towards 1. The hash needs only the order of directions.
double pseudo_angle(double dx, double dy) {
    const double p = dx / (std::fabs(dx) + std::fabs(dy));
    return (dy > 0 ? 3 - p : 1 + p) / 4;
}

}  // namespace

// Needs cx, cy and the size of hash to be set first. With 10 buckets, direction (0,1) gives
// floor(7.5) = 7.
int DelaunayTriangulation::hash_key(double x, double y) const {
    const int h = static_cast<int>(hash.size());
    const double a = pseudo_angle(x - cx, y - cy);
    int k = static_cast<int>(std::floor(a * h));
    // Rounding can bring the pseudo angle up to 1, which gives k = h, one past the last bucket;
    // the remainder wraps it to 0.
    k %= h;
    if (k < 0) k += h;
    return k;
}

// Makes a and b each other's opposite; b = -1 marks a as a hull edge. The array grows only by one
// entry at its end, so an index beyond that is refused rather than leaving a gap.
bool DelaunayTriangulation::link(int a, int b) {
    const int s = static_cast<int>(halfedges.size());
    if (a == s)
        halfedges.push_back(b);
    else if (a < s)
        halfedges[a] = b;
    else
        return false;
    if (b != -1) {
        const int s2 = static_cast<int>(halfedges.size());
        if (b == s2)
            halfedges.push_back(a);
        else if (b < s2)
            halfedges[b] = a;
        else
            return false;
    }
    return true;
}

// Here a, b, c are the half-edges across the sides i0-i1, i1-i2 and i2-i0. Linking t, t + 1, t + 2
// in that order lets link append them. A failure clears ok, which ends the insertion loop.
int DelaunayTriangulation::add_triangle(int i0, int i1, int i2, int a, int b, int c) {
    const int t = static_cast<int>(triangles.size());
    triangles.push_back(i0);
    triangles.push_back(i1);
    triangles.push_back(i2);
    if (!link(t, a) || !link(t + 1, b) || !link(t + 2, c)) ok = false;
    return t;
}

// Tests edge a and the edges disturbed by flips, using a stack instead of recursion. The result is
// the half-edge before the last one tested, in the same triangle; called with t + 2 and no flip it
// is t + 1, the side leaving the new point, which the caller stores in hull_tri.
int DelaunayTriangulation::legalise(int a) {
    const std::vector<double>& p = *coords_;
    edge_stack.clear();
    int ar = 0;
    for (;;) {
        const int b = halfedges[a];
        // A triangle owns three consecutive half-edges, so steps must wrap inside it: for a = 5,
        // a0 is 3, the next is 3 and the previous is 4.
        const int a0 = 3 * (a / 3);
        ar = a0 + (a + 2) % 3;
        if (b == -1) {
            if (edge_stack.empty()) break;
            a = edge_stack.back();
            edge_stack.pop_back();
            continue;
        }
        const int b0 = 3 * (b / 3), al = a0 + (a + 1) % 3, bl = b0 + (b + 2) % 3;
        const int p0 = triangles[ar], pr = triangles[a], pl = triangles[al], p1 = triangles[bl];
        if (in_circle(p[2 * p0], p[2 * p0 + 1], p[2 * pr], p[2 * pr + 1], p[2 * pl], p[2 * pl + 1], p[2 * p1],
                      p[2 * p1 + 1])) {
            // The flip replaces the shared side pr-pl by p0-p1.
            triangles[a] = p1;
            triangles[b] = p0;
            const int hbl = halfedges[bl];
            // Half-edge bl lay on the hull and its side now belongs to a. The hull entry must
            // follow, or a later triangle would be linked to the wrong side.
            if (hbl == -1) {
                int e = hull_start;
                do {
                    if (hull_tri[e] == bl) {
                        hull_tri[e] = a;
                        break;
                    }
                    e = hull_prev[e];
                } while (e != hull_start);
            }
            link(a, hbl);
            // halfedges[ar] has to be read before the next call overwrites it with the new shared
            // side.
            link(b, halfedges[ar]);
            link(ar, bl);
            // The flip exposes two far sides: a is tested again in the next round, and this one
            // waits on the stack.
            edge_stack.push_back(b0 + (b + 1) % 3);
        } else {
            if (edge_stack.empty()) break;
            a = edge_stack.back();
            edge_stack.pop_back();
        }
    }
    return ar;
}

// Keeps a pointer to coords for legalise, so the vector must stay alive and unchanged during the
// call. Fewer than three points, or points that all coincide or are collinear, leave ok false and
// no triangles.
void DelaunayTriangulation::triangulate(const std::vector<double>& coords) {
    coords_ = &coords;
    ok = false;
    triangles.clear();
    halfedges.clear();
    const int n = static_cast<int>(coords.size() / 2);
    if (n < 3) return;
    double minx = coords[0], miny = coords[1], maxx = minx, maxy = miny;
    for (int i = 0; i < n; i++) {
        minx = std::min(minx, coords[2 * i]);
        maxx = std::max(maxx, coords[2 * i]);
        miny = std::min(miny, coords[2 * i + 1]);
        maxy = std::max(maxy, coords[2 * i + 1]);
    }
    const double mx = (minx + maxx) / 2, my = (miny + maxy) / 2;
    auto d2 = [&](int i, double x, double y) {
        const double dx = coords[2 * i] - x, dy = coords[2 * i + 1] - y;
        return dx * dx + dy * dy;
    };
    int i0 = 0, i1 = -1, i2 = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; i++)
        if (d2(i, mx, my) < best) {
            best = d2(i, mx, my);
            i0 = i;
        }
    const double x0 = coords[2 * i0], y0 = coords[2 * i0 + 1];
    best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; i++) {
        const double d = d2(i, x0, y0);
        if (i != i0 && d > 0 && d < best) {
            best = d;
            i1 = i;
        }
    }
    if (i1 < 0) return;
    double x1 = coords[2 * i1], y1 = coords[2 * i1 + 1];
    double min_radius = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; i++) {
        if (i == i0 || i == i1) continue;
        const double r = circumradius(x0, y0, x1, y1, coords[2 * i], coords[2 * i + 1]);
        if (r < min_radius) {
            min_radius = r;
            i2 = i;
        }
    }
    if (i2 < 0 || !std::isfinite(min_radius)) return;
    double x2 = coords[2 * i2], y2 = coords[2 * i2 + 1];
    // Makes the seed clockwise, the order that in_circle and the hull tests rely on.
    if (orient(x0, y0, x1, y1, x2, y2)) {
        std::swap(i1, i2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    circumcentre(x0, y0, x1, y1, x2, y2, cx, cy);
    ids.resize(n);
    dists.resize(n);
    for (int i = 0; i < n; i++) {
        ids[i] = i;
        dists[i] = d2(i, cx, cy);
    }
    // With growing distance from the circumcentre, a new point cannot lie inside the hull built so
    // far. Breaking ties by x and y puts equal points next to each other for the duplicate test.
    std::sort(ids.begin(), ids.end(), [&](int a, int b) {
        if (dists[a] != dists[b]) return dists[a] < dists[b];
        if (coords[2 * a] != coords[2 * b]) return coords[2 * a] < coords[2 * b];
        return coords[2 * a + 1] < coords[2 * b + 1];
    });
    const int h = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    hash.assign(h, -1);
    hull_prev.assign(n, 0);
    hull_next.assign(n, 0);
    hull_tri.assign(n, 0);
    hull_start = i0;
    // The hull is a ring linked both ways, and hull_tri[v] is the half-edge running from v to
    // hull_next[v].
    hull_next[i0] = hull_prev[i2] = i1;
    hull_next[i1] = hull_prev[i0] = i2;
    hull_next[i2] = hull_prev[i1] = i0;
    hull_tri[i0] = 0;
    hull_tri[i1] = 1;
    hull_tri[i2] = 2;
    hash[hash_key(x0, y0)] = i0;
    hash[hash_key(x1, y1)] = i1;
    hash[hash_key(x2, y2)] = i2;
    // A triangulation of n points has at most 2n - 5 triangles, so 10 points reserve 15 triangles
    // or 45 entries.
    const size_t room = n < 3 ? 1 : static_cast<size_t>(2 * n - 5);
    triangles.reserve(3 * room);
    halfedges.reserve(3 * room);
    ok = true;
    add_triangle(i0, i1, i2, -1, -1, -1);
    double xp = std::numeric_limits<double>::quiet_NaN(), yp = xp;
    for (int k = 0; k < n && ok; k++) {
        const int i = ids[k];
        const double x = coords[2 * i], y = coords[2 * i + 1];
        if (k > 0 && std::fabs(x - xp) <= kEps && std::fabs(y - yp) <= kEps) continue;
        xp = x;
        yp = y;
        if (i == i0 || i == i1 || i == i2) continue;
        int start = 0;
        const int key = hash_key(x, y);
        for (int j = 0; j < h; j++) {
            start = hash[(key + j) % h];
            // A point that is its own hull_next has left the hull. Buckets are not cleared when
            // that happens, so old entries are passed over here.
            if (start != -1 && start != hull_next[start]) break;
        }
        start = hull_prev[start];
        int e = start, q;
        bool skip = false;
        while (q = hull_next[e],
               !orient(x, y, coords[2 * e], coords[2 * e + 1], coords[2 * q], coords[2 * q + 1])) {
            e = q;
            // A full turn found no visible edge, so the point is left out of the mesh.
            if (e == start) {
                skip = true;
                break;
            }
        }
        if (skip) continue;
        int t = add_triangle(e, i, hull_next[e], -1, -1, hull_tri[e]);
        hull_tri[i] = legalise(t + 2);
        hull_tri[e] = t;
        int nn = hull_next[e];
        while (q = hull_next[nn],
               orient(x, y, coords[2 * nn], coords[2 * nn + 1], coords[2 * q], coords[2 * q + 1])) {
            t = add_triangle(nn, i, q, hull_tri[i], -1, hull_tri[nn]);
            hull_tri[i] = legalise(t + 2);
            hull_next[nn] = nn;
            nn = q;
        }
        // Edges before e can be visible only if the first edge tried was; otherwise the walk has
        // already found the one before e hidden.
        if (e == start) {
            while (q = hull_prev[e],
                   orient(x, y, coords[2 * q], coords[2 * q + 1], coords[2 * e], coords[2 * e + 1])) {
                t = add_triangle(q, i, e, -1, hull_tri[e], hull_tri[q]);
                legalise(t + 2);
                hull_tri[q] = t;
                hull_next[e] = e;
                e = q;
            }
        }
        hull_start = hull_prev[i] = e;
        hull_next[e] = hull_prev[nn] = i;
        hull_next[i] = nn;
        hash[hash_key(x, y)] = i;
        hash[hash_key(coords[2 * e], coords[2 * e + 1])] = e;
    }
    for (int v : halfedges)
        if (v >= static_cast<int>(halfedges.size())) ok = false;
}

namespace {

std::vector<double> bead_coords;

}  // namespace

bool triangulate_beads() {
    bead_coords.resize(2 * static_cast<size_t>(model::bead_count));
    for (int b = 0; b < model::bead_count; b++) {
        bead_coords[2 * b] = model::bead_positions[b].x;
        bead_coords[2 * b + 1] = model::bead_positions[b].y;
    }
    delaunay_mesh.triangulate(bead_coords);
    return delaunay_mesh.ok;
}

void draw_delaunay_triangulation() {
    // The mesh is rebuilt even with graphics off, because the triangulation is tested first.
    if (!triangulate_beads() || !core::graphics_on) return;
    set_gl_colour_packed(delaunay_colour);
    glLineWidth(static_cast<float>(delaunay_line_width));
    glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Culling and lighting are turned off so that the lines show from both sides in the plain
    // colour; glPopAttrib restores both settings and the polygon mode.
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glBegin(GL_TRIANGLES);
    for (const int v : delaunay_mesh.triangles) {
        const Point& p = model::bead_positions[v];
        glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
    glPopAttrib();
}

namespace {

void set_line_width(double w) { delaunay_line_width = w; }

// Lists every bead, even one without a triangle, so that vertex numbers follow bead indices. OBJ
// counts from 1, so bead 0 becomes vertex 1. A null f sends the text to the program's output.
void print_mesh(FILE* f, double sign) {
    char line[160];
    for (int b = 0; b < model::bead_count; b++) {
        std::snprintf(line, sizeof line, "v %f %f %f\n", sign * model::bead_positions[b].x,
                      model::bead_positions[b].y, model::bead_positions[b].z);
        if (f)
            std::fputs(line, f);
        else
            print_output_text(line);
    }
    const std::vector<int>& t = delaunay_mesh.triangles;
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        std::snprintf(line, sizeof line, "f %lu %lu %lu\n", static_cast<unsigned long>(t[k] + 1),
                      static_cast<unsigned long>(t[k + 1] + 1), static_cast<unsigned long>(t[k + 2] + 1));
        if (f)
            std::fputs(line, f);
        else
            print_output_text(line);
    }
}

void export_mesh(const char* word) {
    if (secure_mode_refuses("writing an OBJ file")) return;
    if (!triangulate_beads()) return;
    const std::vector<int>& t = delaunay_mesh.triangles;
    const Point &p0 = model::bead_positions[t[0]], &p1 = model::bead_positions[t[1]],
                &p2 = model::bead_positions[t[2]];
    const double nz = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    // Negating x mirrors the mesh and reverses its winding, so clockwise faces come out
    // counterclockwise. For (0,0), (0,1), (1,0) nz is -1; with x negated it is 1.
    const double sign = nz < 0 ? -1 : 1;
    print_printf("mult is %f\n", sign);
    std::string name = word && *word ? word : "del";
    // "mesh" becomes "mesh.obj", "mesh.OBJ" stays as it is, and no name at all gives "del.obj".
    if (!ends_with_ignoring_case(".obj", name.c_str())) name += ".obj";
    FILE* f = std::fopen(name.c_str(), "w");
    if (!f) {
        report_formatted("!can't open file `%s'", name.c_str());
        return;
    }
    print_mesh(f, sign);
    if (!close_file_checked(f)) return;
    print_printf("number of triangles is %d\n", static_cast<int>(delaunay_mesh.triangle_count()));
    print_printf("exported to `%s'\n", name.c_str());
}

enum class DelaunayWord { objout, lw };
constexpr OptionRow<DelaunayWord> kDelaunayWords[] = {
    {"objout", DelaunayWord::objout, OptionMatch::exact},
    {"lw", DelaunayWord::lw, OptionMatch::exact},
};

// `delaunay,dela` | objout [FILE] | lw VALUE
COMMAND_HANDLER(delaunay_command) {
    if (args.count() == 0) {
        // Printing uses sign 1, so unlike the export it shows the beads' own x values.
        if (triangulate_beads()) print_mesh(nullptr, 1);
        return;
    }
    const std::optional<DelaunayWord> word = args.option(1, kDelaunayWords, "!unknown option `%s'");
    if (!word) return;
    if (*word == DelaunayWord::objout) {
        export_mesh(args.word(2));
        return;
    }
    if (!args.require(2, "!lw needs a line width")) return;
    set_line_width(args.real(2));
    prm::dirty = 1;
}

}  // namespace

void register_delaunay_commands() {
    single_purpose_layers().enter("delaunay", KnotLayer{kDrawDelaunay, draw_delaunay_triangulation},
                                  kLayerDelaunay);
    register_command("delaunay,dela", delaunay_command);
}
