// Flat-shaded regular solids inscribed in the unit sphere, drawn face by face at the
// current GL matrix (each face one polygon after its outward unit normal), GLUT's
// sphere and cone, and the showcase row of the drawing-mode bit 0x100.
#pragma once

#include <vector>

#include "model/vector.h"

enum SolidKind {
    kTetrahedron,
    kCube,
    kOctahedron,
    kDodecahedron,
    kIcosahedron,
    kGeodesicSphere,
    kSolidKinds
};

// The vertex table of a solid and its faces: each face lists vertex indices counter-
// clockwise seen from outside, with its outward unit normal.
struct SolidFace {
    std::vector<int> corners;
    Point normal;
};
struct SolidShape {
    std::vector<Point> vertices;
    std::vector<SolidFace> faces;
};
const SolidShape& solid_shape(SolidKind kind);

void draw_tetrahedron();
// A cube of half-side 0.57735 (its corners on the unit sphere).
void draw_cube();
void draw_octahedron();
void draw_dodecahedron();
void draw_icosahedron();
void draw_geodesic_sphere();
// The solid in line mode for both faces, then fill mode again.
void draw_wire_octahedron();
void draw_wire_dodecahedron();
void draw_wire_icosahedron();
// The cube scaled by s, in line mode; the matrix and fill mode are restored.
void draw_wire_cube_scaled(double s);
// At the centre, scaled by s, in line mode: the icosahedron (which non-zero) or the
// tetrahedron (which 0); the matrix and fill mode are restored.
void draw_wire_solid_at(const Point& centre, int which, double s);
// GLUT's solid sphere and cone (nothing without graphics; a cone without slices or
// stacks draws nothing).
void solid_sphere(int slices, int stacks, double radius);
void solid_cone(int slices, int stacks, double base, double height);
// The showcase: the six solids and a sphere in a row along x (-8, -5, -2, 1, 4, 7, 10),
// outlined unlit in line mode, then filled and lit.
void draw_solids_showcase();
