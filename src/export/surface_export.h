// Surface exports through the drawing hooks: an exporter opens its file, installs its
// own drawing-function set, draws one frame of the view, and the set's end-quads
// writer turns every quad of the shared quad buffer (drawing_hooks.h) into output at
// the moment it is drawn; afterwards the set in force before is put back by name.
//
// Also here: the twist fixing that every tube export runs first, the random vertex
// sample of `vertex`, and the thin commands registered beside the surface exporters
// (`cmask`, `breakup`).
#pragma once

#include <string>

#include <cstdio>

namespace exports {
// The open output file of the running surface export (null between exports); the
// writers do nothing without one.
extern FILE* export_file;
// The number of items (faces or vertices) the running export expects, for its
// progress reports.
extern int export_item_total;
// Vertices written by the last `vertex` command, and the sampling fraction it used.
extern int vertex_export_count;
extern double vertex_sample_fraction;
}  // namespace exports

// An export that feeds the writers from outside the drawing sets (the 4-D surface): F
// becomes their output file and TOTAL the items expected; null F ends it.
void set_export_output(FILE* f, int total);

// With the parameter `smart` on: prints "Fixing the twist (set `smart = false' if you
// don't want this).", sets `atw` when force_atw is non-zero, measures the seamless twist
// of every closed component and puts `atw` back. With `smart` off it does nothing. It
// keeps the drawing-set name in the same slot as export_frame, so it runs before it.
void fix_twist_before_export(int force_atw);

// Draws one frame of the view with the exporter set SET installed and export_file = F,
// `npoly` counted from 0; then puts back the set that was installed before (the plain
// one when none was ever named). False, with nothing drawn, when SET is no set.
bool export_frame(FILE* f, const char* set);
// After an export that saved the drawing set SAVED (save_restore_drawing_function 0):
// puts it back, or "normal" ("nothing" without graphics) when none was in force.
void restore_saved_drawing_set(const std::string& saved);

// The end-quads writer of the "vertex" set: one draw of the program's random numbers
// per quad; when vertex_sample_fraction is above it, corner 0 as "%f %f %f\n".
void write_sampled_vertex();

// `vertex [FILE [FRACTION]]`: FILE_WORD with ".vert" appended (always), "knot.vert" for a
// null or empty word; the command passes 1.02 (every vertex) when no fraction is given.
// Asks the secure-mode check first.
void write_vertex_sample(const char* file_word, double fraction);

// Adds the "vertex" set to the drawing-set registry and registers `vertex`, `cmask`,
// `breakup` and the STL words.
void register_surface_export_commands();
