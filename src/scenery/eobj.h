// EOBJ objects: small polygonal models read from EOBJ text, drawn inside scenery entities,
// written back as EOBJ text and rasterised into a cubic lattice.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/vector.h"

// Object flags.
constexpr int kEobjWireframe = 0x1;  // polygons are read as line loops
constexpr int kEobjHasAlpha = 0x2;   // drawn after the opaque objects
constexpr int kEobjCull = 0x4;       // cull back faces
constexpr int kEobjSolid = 0x8;      // the relaxation keeps beads out of the bounding box

// Entity flags.
constexpr int kEntityLit = 0x1;
constexpr int kEntityVertexNormals = 0x2;
constexpr int kEntityCull = 0x4;
constexpr int kEntityAlphaSet = 0x8;
constexpr int kEntitySharedTexture = 0x40;

// GL primitives of the entities.
constexpr int kPrimitivePoints = 0;
constexpr int kPrimitiveLineLoop = 2;
constexpr int kPrimitiveLineStrip = 3;
constexpr int kPrimitivePolygon = 9;

struct EobjEntity {
    int primitive = kPrimitivePolygon;
    double red = 1, green = 1, blue = 1, alpha = 1;
    int flags = 0;
    double point_size = 1, line_width = 1;
    std::vector<int> indices;
    std::vector<int> normal_indices;  // per-vertex normals: vertex entries read as directions
    Point normal;                     // unit normal of a polygon
    double plane[4] = {0, 0, 0, 0};   // A, B, C, D of the polygon's plane
    unsigned texture = 0;             // GL texture id, 0 for none
};

struct EobjObject {
    std::vector<Point> vertices;
    std::vector<EobjEntity> entities;  // file order
    int flags = 0;
    int references = 0;  // scenery entities using the object
    Point bbox_min, bbox_max;
    std::string name;  // empty for objects built from the link
};

namespace scenery {
// The parser's own settings (the `scenery` command changes them).
extern double eobj_vertex_scale;    // applied to every vertex at the end of a parse (1)
extern int eobj_old_fancy_normals;  // F pairs come normal index first (0)
}  // namespace scenery

// Reads EOBJ text; flags become the object flags, alpha (the scenery alpha) decides
// entity flag 0x8. Null after the parser's report; the object starts with no reference.
EobjObject* parse_eobj_text(const std::string& text, int flags, double alpha);
// The same for the whole of a stream.
EobjObject* parse_eobj(FILE* stream, int flags, double alpha);
// Normal and plane of every polygon entity from its first three vertices.
void eobj_compute_normals(EobjObject& object);
// An object from the current link: kind 1 a polygon per component, 2 quads between
// pairs of components, 4 loops and strips. Null after the report.
EobjObject* use_current_link_as_eobj(int kind, int flags);
// Drops one reference; frees the object when that was the last one (or it had none).
void release_eobj(EobjObject* object);
void eobj_set_alpha(EobjObject& object, double a);
void eobj_set_colour(EobjObject& object, const double colour[3], int min, int max);
// Draws the object with GL (graphics only).
void draw_eobj(const EobjObject& object);
// Writes "b" and "f" lines of the polygons, indices shifted by offset.
void eobj_save(FILE* file, const EobjObject& object, int offset);
// Sets every lattice point of the object's box (two units larger) that lies on no
// polygon's outer side to value; lattice index (z * size + y) * size + x. False after
// a report when the box does not lie within the lattice.
bool eobj_lattice_fill(const EobjObject& object, uint8_t value, uint8_t* lattice, int size,
                       const IntPoint& origin);
