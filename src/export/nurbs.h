// Control-vertex grid exports of a one-component tube (`sdl` NURBS patch, `dxf` and
// `sdxf` DXF polygon meshes, `povray` bicubic Bezier patches) and the path exports
// (`pdxf` DXF spline frame, `kpath` plain coordinates). The grid is filled by drawing
// one frame with the "NURBS" set, whose end-of-quad writer stores corner 0 and normal 0
// of every quad: element (u, v) is point u of ring v, at index u + v * nu.
#pragma once

#include <cstdio>
#include <vector>

#include "model/vector.h"

namespace exports {
extern std::vector<Point> cv_grid;
extern std::vector<Point> cv_normals;
extern int cv_nu;
extern int cv_nv;
extern int cv_grid_open;  // 0 a tube grid (periodic in u and v), 1 open in u
extern long long cv_count;
extern bool cv_grid_present;
// `povray skip H V HS VS`
extern int pov_hsize, pov_vsize, pov_hskip, pov_vskip;
}  // namespace exports

// A grid filled by its caller (open in u, periodic in v) written to FILE by the writers
// below: 1 with *GRID pointing at nu x nv zeroed points; 0 after "!Can't allocate memory
// for control vertices.".
int allocate_control_vertex_grid(int nu, int nv, Point** grid, FILE* file);
// Releases the grid (the writers do so after use).
void release_control_vertex_grid();

// The knot values of an SDL patch's u or v list: 0 .. n + 4 for a periodic direction;
// 2, 2, 2, 3, ..., n - 1, n - 1, n - 1 (n + 2 values) for an open one.
std::vector<int> sdl_knot_values(int n, bool open);

// The Bezier handle of corner X toward Y, W the grid point beyond X away from Y.
Point povray_handle(const Point& x, const Point& y, const Point& w);

// Writers of the grid to export_file; each releases the grid.
bool write_dxf_control_vertex_mesh();
bool write_dxf_fudged_mesh(int ufudge, int vfudge);
void write_sdl_patch_header(const char* name, const char* shader);
void write_sdl_patch_control_vertices(const char* name);

void register_nurbs_commands();
