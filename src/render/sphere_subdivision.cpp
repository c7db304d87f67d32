/*
 * Triangulates the unit sphere by splitting the icosahedron's faces over and over, and fits the
 * beads to a sphere. A subdivision stores its leaf and start time in file-wide state, then
 * recurses face by face down to the final triangles, which go to the leaf. Because that state is
 * shared, a leaf must not start another subdivision. The two fitting functions use none of it and
 * change the bead positions in place.
 */
#include "render/sphere_subdivision.h"

#include <cmath>

#include "core/output.h"
#include "core/parameter_table.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "render/drawing_hooks.h"

using namespace render;

namespace {

// The squares of kX and kZ add up to 1, so the vertices built from them already lie on the unit
// sphere.
constexpr double kX = 0.525731112119133606;
constexpr double kZ = 0.850650808352039932;

SubdivisionLeaf subdivision_leaf = nullptr;
double subdivision_start = 0;
constexpr double kDefaultTimeLimit = 10000000;

// The plain midpoint of two points on the sphere lies inside it; normalising pushes it out to the
// surface, so each level rounds the shape further.
Point unit_midpoint(const Point& a, const Point& b) {
    Point m;
    point_midpoint(m, a, b);
    point_unit(m, m);
    return m;
}

bool subdivide(int levels, const Point& a, const Point& b, const Point& c) {
    if (program_clock_now() - subdivision_start > subdivision_time_limit) {
        report_message("icosahedron subdivision timeout");
        return false;
    }
    if (levels <= 0) {
        subdivision_leaf(a, b, c);
        return true;
    }
    // Three corner triangles, then the middle one, each in the parent's winding, so the facing is
    // the same at every depth. Two levels turn one face into 16 leaves.
    const Point ab = unit_midpoint(a, b), bc = unit_midpoint(b, c), ca = unit_midpoint(c, a);
    subdivide(levels - 1, a, ab, ca);
    subdivide(levels - 1, ab, b, bc);
    subdivide(levels - 1, ca, bc, c);
    subdivide(levels - 1, ca, ab, bc);
    return true;
}

void write_dump_point(const Point& p, const char* end) {
    std::fprintf(triangle_dump_file, "%f %f %f%s", p.x, p.y, p.z, end);
}

void standard_leaf(const Point& p, const Point& q, const Point& r) {
    for (const Point* corner : {&p, &q, &r}) {
        // on the unit sphere a point is its own normal
        if (triangle_normals_on) hook_normal(*corner);
        hook_vertex(*corner);
    }
    if (triangle_dump_file) {
        write_dump_point(p, "|");
        write_dump_point(q, "|");
        write_dump_point(r, "\n");
    }
}

}  // namespace

const Point icosahedron_vertices[12] = {{-kX, 0, kZ}, {kX, 0, kZ},  {-kX, 0, -kZ}, {kX, 0, -kZ},
                                        {0, kZ, kX},  {0, kZ, -kX}, {0, -kZ, kX},  {0, -kZ, -kX},
                                        {kZ, kX, 0},  {-kZ, kX, 0}, {kZ, -kX, 0},  {-kZ, -kX, 0}};
const int icosahedron_faces[20][3] = {{0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},
                                      {8, 10, 1}, {8, 3, 10}, {5, 3, 8},  {5, 2, 3},  {2, 7, 3},
                                      {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6}, {0, 1, 6},
                                      {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};
namespace render {
double subdivision_time_limit = kDefaultTimeLimit;
int triangle_normals_on = 1;
FILE* triangle_dump_file = nullptr;
}  // namespace render

SubdivisionResult subdivide_icosahedron(int levels, SubdivisionLeaf leaf) {
    subdivision_leaf = leaf;
    subdivision_start = program_clock_now();
    bool completed = true;
    for (int f = 19; f >= 0 && completed; f--) {
        const int* face = icosahedron_faces[f];
        // Swapping the last two vertices reverses the table's winding: face 0, listed as 0, 4, 1,
        // is passed as 0, 1, 4, counter-clockwise seen from outside.
        completed = subdivide(levels, icosahedron_vertices[face[0]], icosahedron_vertices[face[2]],
                              icosahedron_vertices[face[1]]);
    }
    return SubdivisionResult{completed, program_clock_now() - subdivision_start};
}

SubdivisionResult subdivide_icosahedron_timed(int* out, int levels, SubdivisionLeaf leaf, double seconds) {
    subdivision_time_limit = seconds;
    const SubdivisionResult result = subdivide_icosahedron(levels, leaf);
    if (out) *out = 108;
    subdivision_time_limit = kDefaultTimeLimit;
    return result;
}

void emit_sphere_triangles(int levels, int normals_on) {
    triangle_normals_on = normals_on;
    subdivide_icosahedron(levels, standard_leaf);
}

void scale_knot_to_radius(bool given, double radius) {
    if (!given) radius = 3;
    if (model::bead_count <= 0) return;
    Point c{};
    for (int b = 0; b < model::bead_count; b++) point_add(c, c, model::bead_positions[b]);
    point_scale(c, c, 1.0 / model::bead_count);
    double r = 0;
    for (int b = 0; b < model::bead_count; b++) r = std::fmax(r, point_distance(model::bead_positions[b], c));
    // A single bead gives r = 0; returning here avoids dividing by it and leaves both flags alone.
    if (!(r > 0)) return;
    // With radius 3 and the farthest bead 6 from the mean, f is 0.5, so a bead 4 away ends 2 away.
    const double f = radius / r;
    for (int b = 0; b < model::bead_count; b++) {
        Point& p = model::bead_positions[b];
        point_set(p, c.x + (p.x - c.x) * f, c.y + (p.y - c.y) * f, c.z + (p.z - c.z) * f);
    }
    prm::locdirty = 1;
    prm::dirty = 1;
}

void project_beads_to_sphere(bool given, double radius) {
    if (!given) radius = 3;
    // Radius 0 would collapse the beads onto the origin and lose their directions. A negative
    // radius passes and sends them to the opposite side.
    if (radius == 0) {
        report_message("Bad value for parameter.");
        return;
    }
    for (int b = 0; b < model::bead_count; b++) {
        Point& p = model::bead_positions[b];
        const double length = point_length(p);
        if (length > 0) point_scale(p, p, radius / length);
    }
    prm::locdirty = 1;
    prm::dirty = 1;
}
