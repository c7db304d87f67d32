/*
 * Builds the corner and face tables of six solids once, on the first request, and draws them
 * polygon by polygon with immediate-mode GL. Each builder supplies corners near the unit sphere
 * and rough index lists, and finish_faces settles the winding and the normals, so a builder need
 * not care about the order of turn. The drawers fetch the finished table through solid_shape and
 * rely on the caller for matrix and colour. With graphics off they return before any GL call.
 */
#include "render/solids.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/runtime.h"

namespace {

// Coordinates are kept to six decimals, as the tables of the solids were written.
double six_decimals(double v) { return std::round(v * 1e6) / 1e6; }

// Angles run counter-clockwise from the x axis. Rounding removes the noise of the cosine: distance
// 0.942809 at 90 degrees gives exactly (0, 0.942809, z). The height z is passed through unrounded.
Point on_cylinder(double z, double distance, double degrees) {
    const double a = degrees * M_PI / 180.0;
    return {six_decimals(distance * std::cos(a)), six_decimals(distance * std::sin(a)), z};
}

// The outward normal of a face from its corners (counter-clockwise seen from outside).
Point face_normal(const std::vector<Point>& v, const std::vector<int>& c) {
    // Only the first three corners count, so a face must be flat and those three must not lie on
    // one line. For the cube face {1, 3, 7, 5} the edges are (0, 2h, 0) and (0, 2h, 2h), whose
    // cross product points along +x.
    Point n, e1, e2;
    point_subtract(e1, v[(size_t)c[1]], v[(size_t)c[0]]);
    point_subtract(e2, v[(size_t)c[2]], v[(size_t)c[0]]);
    point_cross(n, e1, e2);
    point_unit(n, n);
    return {six_decimals(n.x), six_decimals(n.y), six_decimals(n.z)};
}

// Orders each face counter-clockwise from outside and gives it its normal.
void finish_faces(SolidShape& s, const std::vector<std::vector<int>>& faces) {
    // Each list is taken by value, so it can be reversed without touching the builder's copy.
    for (std::vector<int> f : faces) {
        Point n = face_normal(s.vertices, f), centre;
        for (int i : f) {
            centre.x += s.vertices[(size_t)i].x;
            centre.y += s.vertices[(size_t)i].y;
            centre.z += s.vertices[(size_t)i].z;
        }
        // The solids surround the origin, so an outward normal has a positive product with the sum
        // of the corners; only the sign matters, hence no division. Reversal keeps the first
        // corner: {0, 2, 5} of the octahedron becomes {0, 5, 2}. The normal must then be computed
        // again.
        if (point_dot(n, centre) < 0) {
            std::reverse(f.begin() + 1, f.end());
            n = face_normal(s.vertices, f);
        }
        s.faces.push_back({f, n});
    }
}

SolidShape make_tetrahedron() {
    SolidShape s;
    s.vertices = {{0, 0, -1},
                  on_cylinder(0.333333, 0.942809, 90),
                  on_cylinder(0.333333, 0.942809, 330),
                  on_cylinder(0.333333, 0.942809, 210)};
    finish_faces(s, {{1, 2, 3}, {0, 1, 2}, {0, 2, 3}, {0, 3, 1}});
    return s;
}

SolidShape make_cube() {
    SolidShape s;
    const double h = 0.57735;
    // Bits 0, 1 and 2 of the index choose the signs of x, y and z: corner 5 is (h, -h, h). A face
    // is therefore four indices that agree in one bit.
    for (int i = 0; i < 8; i++) s.vertices.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
    finish_faces(s, {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}});
    return s;
}

SolidShape make_octahedron() {
    SolidShape s;
    s.vertices = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<std::vector<int>> faces;
    // One corner from each opposite pair gives 2 * 2 * 2 = 8 triangles. Some come out wound
    // inwards and are turned by finish_faces.
    for (int x : {0, 1})
        for (int y : {2, 3})
            for (int z : {4, 5}) faces.push_back({x, y, z});
    finish_faces(s, faces);
    return s;
}

SolidShape make_dodecahedron() {
    SolidShape s;
    // 0..4 top face, 5..9 upper ring, 10..14 lower ring, 15..19 bottom face
    for (int k = 0; k < 5; k++) s.vertices.push_back(on_cylinder(0.794654, 0.607063, 54 + 72 * k));
    for (int k = 0; k < 5; k++) s.vertices.push_back(on_cylinder(0.187593, 0.982247, 54 + 72 * k));
    for (int k = 0; k < 5; k++) s.vertices.push_back(on_cylinder(-0.187593, 0.982247, 18 + 72 * k));
    for (int k = 0; k < 5; k++) s.vertices.push_back(on_cylinder(-0.794654, 0.607063, 18 + 72 * k));
    std::vector<std::vector<int>> faces = {{0, 1, 2, 3, 4}, {15, 16, 17, 18, 19}};
    for (int k = 0; k < 5; k++) {
        // The wrap joins the last corner of a ring to its first, so k = 4 pairs with 0. Two
        // pentagons a turn plus the two caps make 12 faces.
        const int k1 = (k + 1) % 5;
        // upper ring k lies between lower ring k (18 + 72k) and k + 1
        faces.push_back({k, k1, 5 + k1, 10 + k1, 5 + k});
        faces.push_back({15 + k, 15 + k1, 10 + k1, 5 + k, 10 + k});
    }
    finish_faces(s, faces);
    return s;
}

SolidShape make_icosahedron() {
    SolidShape s;
    // 0 top, 1..5 upper ring, 6..10 lower ring, 11 bottom
    s.vertices.push_back({0, 0, 1});
    for (int k = 0; k < 5; k++) s.vertices.push_back(on_cylinder(0.447213, 0.894427, 18 + 72 * k));
    for (int k = 0; k < 5; k++) s.vertices.push_back(on_cylinder(-0.447213, 0.894427, 54 + 72 * k));
    s.vertices.push_back({0, 0, -1});
    std::vector<std::vector<int>> faces;
    for (int k = 0; k < 5; k++) {
        const int k1 = (k + 1) % 5;
        faces.push_back({0, 1 + k, 1 + k1});
        // Lower ring corner k, at 54 + 72k degrees, lies between upper corners k and k + 1, so the
        // belt alternates triangles pointing down and up. Four triangles a turn make 20.
        faces.push_back({1 + k, 6 + k, 1 + k1});
        faces.push_back({1 + k1, 6 + k, 6 + k1});
        faces.push_back({11, 6 + k1, 6 + k});
    }
    finish_faces(s, faces);
    return s;
}

SolidShape make_geodesic_sphere() {
    const SolidShape ico = make_icosahedron();
    SolidShape s;
    s.vertices = ico.vertices;
    std::map<std::pair<int, int>, int> midpoints;
    auto midpoint = [&](int a, int b) {
        // The smaller index goes first, so the two faces that share an edge find the same
        // midpoint. The 30 edges add 30 vertices to the 12 copied ones.
        const std::pair<int, int> key = {std::min(a, b), std::max(a, b)};
        auto found = midpoints.find(key);
        if (found != midpoints.end()) return found->second;
        const Point& p = s.vertices[(size_t)a];
        const Point& q = s.vertices[(size_t)b];
        // The midpoint is computed before push_back, which may move the vector's storage and leave
        // p and q dangling.
        Point m = {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
        point_unit(m, m);
        s.vertices.push_back({six_decimals(m.x), six_decimals(m.y), six_decimals(m.z)});
        midpoints[key] = (int)s.vertices.size() - 1;
        return (int)s.vertices.size() - 1;
    };
    std::vector<std::vector<int>> faces;
    for (const SolidFace& f : ico.faces) {
        const int a = f.corners[0], b = f.corners[1], c = f.corners[2];
        const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        // Three corner triangles and the middle one replace each face, turning 20 into 80.
        faces.push_back({a, ab, ca});
        faces.push_back({ab, b, bc});
        faces.push_back({ca, bc, c});
        faces.push_back({ab, bc, ca});
    }
    finish_faces(s, faces);
    return s;
}

void draw_shape(SolidKind kind) {
    if (!core::graphics_on) return;
    for (const SolidFace& f : solid_shape(kind).faces) {
        glNormal3d(f.normal.x, f.normal.y, f.normal.z);
        glBegin(GL_POLYGON);
        for (int i : f.corners) {
            const Point& p = solid_shape(kind).vertices[(size_t)i];
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }
}

void draw_wire(SolidKind kind) {
    if (!core::graphics_on) return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    draw_shape(kind);
    // The mode is set to fill, not put back to what it was before the call.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace

const SolidShape& solid_shape(SolidKind kind) {
    // The order must match SolidKind, since the kind is the index; kSolidKinds itself is a count
    // and not a valid argument.
    static const SolidShape shapes[kSolidKinds] = {make_tetrahedron(), make_cube(),
                                                   make_octahedron(),  make_dodecahedron(),
                                                   make_icosahedron(), make_geodesic_sphere()};
    return shapes[kind];
}

void draw_tetrahedron() { draw_shape(kTetrahedron); }
void draw_cube() { draw_shape(kCube); }
void draw_octahedron() { draw_shape(kOctahedron); }
void draw_dodecahedron() { draw_shape(kDodecahedron); }
void draw_icosahedron() { draw_shape(kIcosahedron); }
void draw_geodesic_sphere() { draw_shape(kGeodesicSphere); }
void draw_wire_octahedron() { draw_wire(kOctahedron); }
void draw_wire_dodecahedron() { draw_wire(kDodecahedron); }
void draw_wire_icosahedron() { draw_wire(kIcosahedron); }

void draw_wire_cube_scaled(double s) {
    if (!core::graphics_on) return;
    glPushMatrix();
    glScaled(s, s, s);
    draw_wire(kCube);
    glPopMatrix();
}

void draw_wire_solid_at(const Point& centre, int which, double s) {
    if (!core::graphics_on) return;
    glPushMatrix();
    // The shift comes before the scale, so s changes the size of the solid but not its position.
    glTranslated(centre.x, centre.y, centre.z);
    glScaled(s, s, s);
    draw_wire(which ? kIcosahedron : kTetrahedron);
    glPopMatrix();
}

void solid_sphere(int slices, int stacks, double radius) {
    // GLUT takes the radius first, so the arguments are reordered here.
    if (core::graphics_on) glutSolidSphere(radius, slices, stacks);
}

void solid_cone(int slices, int stacks, double base, double height) {
    // a cone of no stacks has no side to draw
    if (core::graphics_on && slices > 0 && stacks > 0) glutSolidCone(base, height, slices, stacks);
}

// One pass of the showcase: the six solids at x = -8, -5, ..., 7 and the sphere at 10.
static void showcase_row(bool wire) {
    for (int k = 0; k < kSolidKinds; k++) {
        glPushMatrix();
        glTranslated(-8 + 3 * k, 0, 0);
        draw_shape((SolidKind)k);
        glPopMatrix();
    }
    // Ends the line mode set by draw_solids_showcase, so the second pass fills its solids;
    // glutWireSphere draws lines by itself.
    if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    glTranslated(10, 0, 0);
    if (wire)
        glutWireSphere(1, 20, 20);
    else
        glutSolidSphere(1, 20, 20);
    glPopMatrix();
}

void draw_solids_showcase() {
    if (!core::graphics_on) return;
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    showcase_row(true);
    glEnable(GL_LIGHTING);
    showcase_row(false);
}
