// The solids' tables: every corner on the unit sphere, every face flat with its outward
// unit normal, and each surface closed and consistently wound (every edge met once in
// each direction), so that no face is culled or lit from the wrong side.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "render/solids.h"

namespace {

struct SolidCase {
    SolidKind kind;
    const char* name;
    size_t vertices, faces, corners_per_face;
};

const SolidCase kSolids[] = {
    {kTetrahedron, "tetrahedron", 4, 4, 3},   {kCube, "cube", 8, 6, 4},
    {kOctahedron, "octahedron", 6, 8, 3},     {kDodecahedron, "dodecahedron", 20, 12, 5},
    {kIcosahedron, "icosahedron", 12, 20, 3}, {kGeodesicSphere, "geodesic sphere", 42, 80, 3},
};

Point minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

TEST(Solids, CornersLieOnTheUnitSphere) {
    for (const SolidCase& c : kSolids) {
        SCOPED_TRACE(c.name);
        const SolidShape& s = solid_shape(c.kind);
        EXPECT_EQ(s.vertices.size(), c.vertices);
        EXPECT_EQ(s.faces.size(), c.faces);
        for (const Point& p : s.vertices) EXPECT_NEAR(point_length(p), 1.0, 1e-6);
    }
}

TEST(Solids, FacesAreFlatWithOutwardUnitNormalsAndWoundCounterClockwise) {
    for (const SolidCase& c : kSolids) {
        SCOPED_TRACE(c.name);
        const SolidShape& s = solid_shape(c.kind);
        for (const SolidFace& f : s.faces) {
            ASSERT_EQ(f.corners.size(), c.corners_per_face);
            EXPECT_NEAR(point_length(f.normal), 1.0, 1e-5);
            const Point& first = s.vertices[(size_t)f.corners[0]];
            // outward: the normal points away from the centre, as the first corner does
            EXPECT_GT(point_dot(f.normal, first), 0.3);
            for (size_t i = 0; i < f.corners.size(); i++) {
                const Point& p = s.vertices[(size_t)f.corners[i]];
                const Point& q = s.vertices[(size_t)f.corners[(i + 1) % f.corners.size()]];
                const Point& r = s.vertices[(size_t)f.corners[(i + 2) % f.corners.size()]];
                // every corner in the face's plane
                EXPECT_NEAR(point_dot(f.normal, minus(p, first)), 0.0, 1e-5);
                // each turn is to the left seen from outside
                Point turn;
                point_cross(turn, minus(q, p), minus(r, q));
                EXPECT_GT(point_dot(turn, f.normal), 0.0);
            }
        }
    }
}

TEST(Solids, SurfacesAreClosedAndConsistentlyOriented) {
    for (const SolidCase& c : kSolids) {
        SCOPED_TRACE(c.name);
        const SolidShape& s = solid_shape(c.kind);
        std::map<std::pair<int, int>, int> directed;
        for (const SolidFace& f : s.faces)
            for (size_t i = 0; i < f.corners.size(); i++)
                directed[{f.corners[i], f.corners[(i + 1) % f.corners.size()]}]++;
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
            EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
        }
        // Euler: V - E + F = 2
        EXPECT_EQ((long)s.vertices.size() - (long)directed.size() / 2 + (long)s.faces.size(), 2);
    }
}

TEST(Solids, TheTablesPlaceTheirFacesAsSpecified) {
    const SolidShape& t = solid_shape(kTetrahedron);
    EXPECT_EQ(t.vertices[0].z, -1.0);
    bool opposite_face_up = false;
    for (const SolidFace& f : t.faces)
        if (f.normal.z > 0.999999) opposite_face_up = true;
    EXPECT_TRUE(opposite_face_up);
    int horizontal = 0;
    for (const SolidFace& f : solid_shape(kDodecahedron).faces)
        if (std::fabs(std::fabs(f.normal.z) - 1.0) < 1e-6) horizontal++;
    EXPECT_EQ(horizontal, 2);
    for (const SolidFace& f : solid_shape(kCube).faces)
        EXPECT_NEAR(std::fabs(f.normal.x) + std::fabs(f.normal.y) + std::fabs(f.normal.z), 1.0, 1e-9);
    for (const SolidFace& f : solid_shape(kOctahedron).faces)
        EXPECT_NEAR(std::fabs(f.normal.x), 0.57735, 1e-5);
}

}  // namespace
