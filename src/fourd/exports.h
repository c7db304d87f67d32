// The spun surface leaving the program: quads for the PostScript pictures, the
// depth-sorted wire frame "spun-knot.ps" (drawing style 102), the SDL bicubic patch, two
// DXF forms kept for debugging, and movies of one SDL scene per frame handed to an
// outside renderer.
#pragma once

#include <string>

#include "model/vector.h"

struct SpinSegment4ds;

namespace fourd {
// The movie: the runner (0 the program "renderer", 1 "raytracer") and the shader,
// patch and SDL base names (empty while unset; the summary fills the defaults).
extern int movie_runner_4d;
extern std::string movie_shader_name;
extern std::string movie_patch_name;
extern std::string movie_sdl_name;
}  // namespace fourd

// The PostScript writer's feeder: every visible record as one quad P0 P3 P2 P1, its
// normal turned towards the viewer.
void output_PostScript_4d_knot();

// The wire frame of style 102: begin opens the scratch file of depth lines (false, and
// the style falls back, when it cannot); each drawn record writes its two lines; the
// close sorts them by depth and writes "spun-knot.ps" with the home's prologue files.
bool begin_wireframe_export();
void write_wireframe_lines(const SpinSegment4ds& record);
void close_PostScript_line_segment_file();

// `spsdl [FILE [PATCH [SHADER]]]`: the surface as one SDL patch, "spun-knot.sdl" or
// FILE.sdl. True when the file was written.
bool output_spun_knot_as_NURBS(const char* file, const char* patch, const char* shader);
// `spdxf [FILE [OPTION]]` and `spface [FILE]`: the DXF mesh and faces (with `Debug` on).
void output_spun_knot_as_dxf(const char* file, int option);
void output_spun_knot_as_3dface_dxf(const char* file);

// True for a name the movie may build file names from: letters, digits, "_", "-" and
// ".", not empty and without "..".
bool is_movie_name(const char* name);
// The setup summary (the defaults filled first).
void print_spun_movie_setup();
// `asmovie N [D0 D1 D2]`: N frames, the angles turned by D0 D1 D2 degrees after each.
void alias_movie_4dknots(int frames, const double steps[3]);

// Registers `spsdl`, `spdxf`, `spface`, `asmsetup`, `asmovie` and fills the PostScript
// writer's slots.
void register_fourd_exports_commands();
