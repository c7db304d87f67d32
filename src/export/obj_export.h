// Wavefront OBJ meshes of the tubes, with an optional MTL file of one material per
// component: command `export`. The tube mesh generator (render/tube_mesh.h) runs once
// per component with collecting callbacks; every ring of every component is kept in
// memory and written as vertex lines, groups, materials, end caps and quad faces.
//
// Vertex block of a component: its first ring (nseg points), then the second corner of
// every quad in the generator's order (ring by ring), so ring r, point s has the index
// offset + base + r * nseg + s (base 1 in OBJ, 0 in the scenery flavour).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/vector.h"

namespace exports {
// Settings, kept for later exports (nothing resets them).
extern int export_up_axis;           // 0 x up, 1 y up, 2 z up (default)
extern int export_materials;         // write an MTL file and material lines
extern int export_size_unit;         // 0 no sizing; 1 m, 2 cm, 3 mm, 4 ft, 5 in
extern double export_size;           // the link's diameter in the exported file
extern std::string export_mtl_path;  // the last MTL file's name ("" before the first)
}  // namespace exports

// One collected component.
struct ExportComponentRecord {
    std::string name;  // its own, or "PXcomp" and the index
    int closed = 0;
    int bead_count = 0;
    int nseg = 0;  // points per ring
    int ncur = 0;  // rings per bead
    double twist = 0;
    int quad_count = 0;
    int vertex_offset = 0;           // index of its first vertex in the list
    int vertex_count = 0;            // nseg + quads, 0 for a hidden component
    std::vector<int> cap_triangles;  // ring indices, three per triangle (open ends)
};

namespace exports {
// The collection of the last export: every vertex, and the components in order.
extern std::vector<Point> export_vertices;
extern std::vector<ExportComponentRecord> export_components;
}  // namespace exports

// Runs the generator over every component and fills the collection.
void collect_tube_meshes();

// The word after "-size": "none" (no sizing) or a number followed by one of the units
// m cm mm ft in. A bad word is reported and leaves the settings as they were.
void set_export_size(const char* word);

// The writer: "nothing to export" without components, "!bad size ..." when sizing
// is on and the link has no extent; otherwise collects and writes the OBJ text to OUT
// (and the materials to MTL when materials are on and MTL is given). The scenery
// flavour (1) writes 0-based indices, the vertex count after the header, bare
// coordinates and no group or material lines. False when nothing was written.
bool write_obj_with_materials(FILE* out, int scenery_flavour, FILE* mtl = nullptr);

// `export` without its options: PATH.obj (and PATH.mtl with materials), written after
// the secure-mode check and the checks above.
void export_obj_file(const char* path);

// Registers `export` and `slout`.
void register_obj_export_commands();
