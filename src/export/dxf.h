// DXF surface files: every quad of the drawn tube surface as a DXF entity, either a
// 3DFACE or a closed 3-D POLYLINE of its four corners. The writers are the end-quads
// functions of four drawing-function sets ("polygon-dxf", "broken-polygon-dxf",
// "3dface-dxf", "broken-3dface-dxf"); an export installs one, draws one frame and puts
// the previous set back. Commands `pgdxf` (polylines) and `pfdxf` (3DFACEs).
#pragma once

#include "export/surface_export.h"

// Writes the quad of the shared quad buffer (drawing_hooks.h) as one 3DFACE to
// export_file and counts it in `npoly`; every 102nd quad prints the progress.
void write_dxf_3dface();
// The quad through the per-quad breakup transform first, then write_dxf_3dface.
void write_broken_dxf_3dface();
// Counts the quad and reports progress like write_dxf_3dface, then writes it as a
// closed POLYLINE: corners 0, 1, 2, 3 and 0 again.
void write_dxf_polyline_quad();
void write_broken_dxf_polyline_quad();

// The DXF 3DFACE file of one drawn frame: PATH (".dxf" appended unless it ends so, in
// any letter case), or "knot.dxf" when count is 0. A mode word abbreviating "broken",
// or a broken set installed, writes the broken surface. Asks the secure-mode check.
void write_dxf_surface(const char* path, const char* mode, int count);
// The DXF POLYLINE file of one drawn frame: NAME with ".dxf" always appended, or
// "knot.dxf" when count is 0; the header is the home's template "PolygonDXF". Asks
// the secure-mode check.
void write_dxf_polyline_surface(const char* name, const char* mode, int count);

// Adds the four DXF sets to the drawing-set registry at their ranks and registers
// `pgdxf` and `pfdxf`.
void register_dxf_commands();
