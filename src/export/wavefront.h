// The older surface exports of the drawn tubes: `objout` (Wavefront OBJ, one file per
// component), `lobjout` (the centre lines as OBJ line elements), `jvxout` (a JavaView
// JVX model) and `psdl` (SDL faces, only while `Debug` is on), with the drawing sets
// "wavefront-1", "wavefront-2", "bwavefront-1", "bwavefront-2" and "alias" whose
// end-of-quad writers turn each drawn quad into a vertex, a face or an SDL face.
#pragma once

#include <string>

namespace exports {
// Line prefixes and suffixes of the vertex and face writers: "v " and "f " for OBJ,
// "<p>"/"</p>" and "<f>"/"</f>" for JVX.
extern std::string obj_point_prefix;
extern std::string obj_point_suffix;
extern std::string obj_face_prefix;
extern std::string obj_face_suffix;
// Whether the running `objout` writes normals (off for every other user of the writers).
extern bool obj_normals;
// OBJ files written by `objout` since start-up (the group names knot00, knot01, ...).
extern int obj_group_counter;
// The largest component count `objout` splits into files (`objout maxcomps N`).
extern int objout_max_components;
// Runs of `objout`; the deprecation notice is printed for the first two.
extern int objout_notice_count;
// The number in the default names of `lobjout` ("knot 1.obj", "knot 2.obj", ...).
extern int lobjout_counter;
// The first quad of the last band of the running face pass (the seam band).
extern int wavefront_last_band_start;
// Vertices written by the last vertex pass: a face that would name one beyond them
// (the band after the last ring of an open tube) is not written.
extern int wavefront_vertex_count;
// The shader named in the faces of the "alias" set.
extern std::string sdl_shader_name;
}  // namespace exports

// The face of quad K of a tube of N sides, 1-based vertex numbers, in the order the
// face writer writes them: ring r = K div N, side s = K mod N; in the last band
// (K >= LAST_BAND_START) the next ring is ring 0 turned by SEAM_OFFSET.
void wavefront_face_indices(int k, int n, int last_band_start, int seam_offset, int out[4]);

// The JVX cylinder of an edge of length L is cut into c = round(L / 0.9) pieces, at
// least 1.
int jvx_cylinder_pieces(double length);

// The icosahedron of the bead solids: 12 unit vertices and 20 faces.
extern const double kIcosahedronVertices[12][3];
extern const int kIcosahedronFaces[20][3];

// Registers the drawing sets and the commands `objout`, `lobjout`, `jvxout` and `psdl`.
void register_wavefront_exports();
