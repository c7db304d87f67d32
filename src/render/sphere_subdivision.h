// Sphere geometry beside the drawing code: the recursive subdivision of the regular
// icosahedron into a triangulated unit sphere, and fitting the link to a sphere.
#pragma once

#include <cstdio>

#include "model/vector.h"

// The unit icosahedron: 12 vertices and 20 faces of three vertex indices each.
extern const Point icosahedron_vertices[12];
extern const int icosahedron_faces[20][3];

// Receives each final triangle of a subdivision (corners on the unit sphere).
using SubdivisionLeaf = void (*)(const Point& a, const Point& b, const Point& c);

namespace render {
// Seconds a subdivision may take (10000000 unless a timed subdivision runs).
extern double subdivision_time_limit;
// Settings of the standard leaf: normals emitted, and an optional file that gets one
// line "%f %f %f|%f %f %f|%f %f %f\n" per triangle.
extern int triangle_normals_on;
extern FILE* triangle_dump_file;
}  // namespace render

struct SubdivisionResult {
    bool completed;  // false when the time limit stopped it
    double seconds;  // time taken
};
// Subdivides faces 19, 18, ..., 0 (corners in the order first, third, second vertex)
// levels times and hands every final triangle to the leaf: 20 x 4^levels triangles.
// Once the time limit passes, "icosahedron subdivision timeout" is reported, the rest
// of the face draws nothing, and no later face is started.
SubdivisionResult subdivide_icosahedron(int levels, SubdivisionLeaf leaf);
// The same with a time limit of seconds for this run; *out becomes 108.
SubdivisionResult subdivide_icosahedron_timed(int* out, int levels, SubdivisionLeaf leaf, double seconds);
// The standard leaf through the drawing hooks (each corner's normal when normals_on,
// then its vertex): a unit sphere of 20 x 4^levels triangles.
void emit_sphere_triangles(int levels, int normals_on);

// Scales the link about the mean c of its beads so that the bead farthest from c lies
// at distance radius (3 when not given); nothing when all beads coincide. Sets
// locdirty and dirty.
void scale_knot_to_radius(bool given, double radius);
// Moves every bead along its direction from the origin to distance radius (3 when not
// given); a bead at the origin stays. Radius 0 is reported as "Bad value for
// parameter." (not an error) and nothing changes. Sets locdirty and dirty.
void project_beads_to_sphere(bool given, double radius);
