// Radius and colour functions of the smooth tubes. The radius of every ring comes
// either from the parameters `sradius`, `vcn`, `vcA` and `vcphi` (a radius that waves
// along the tube) or from a small postfix program compiled by `surface radfunction`
// and run at every ring. While a program is installed it also applies the per-bead
// colours set by `surface colour`.
#pragma once

#include "core/commands.h"

namespace render {
// 0: parameter radius (the default); 1: the compiled program.
extern int radius_mode;
// Bead whose colour was applied last (-1 at start).
extern int last_coloured_bead;
}  // namespace render
constexpr int kRadiusStackSize = 16;

// Sets tube_radius (tube_surface.h) for the ring being built.
void compute_tube_radius();
// Compiles one word at the end of the program; false after an error, having reported
// it and discarded the whole program.
bool compile_radius_word(const char* word);
// Discards the program; radius_mode 0.
void free_radius_program();
// With 1: radius_mode 0 and the colour table freed; with 0: every entry unset.
void reset_bead_colour_table(int free_table);
// Ops in the compiled program (0 when none).
int radius_program_length();

// The colour (0..1 each) set for a bead; false when it has none.
bool bead_colour(int bead, double rgb[3]);
// Gives a bead a colour, making the colour table when needed; false (nothing stored)
// for a bead outside the table.
bool set_bead_colour(int bead, double red, double green, double blue);

namespace render {
// Sets the smooth-tube material to a colour; by default, with graphics, the diffuse
// colour (and 0.2 of it as ambient) of the "smoothtubes" material (materials.h).
extern void (*tube_colour_hook)(double red, double green, double blue);
}  // namespace render

// The options of `surface`: radfunction WORD..., init, colour init | BEAD SPEC ...
void surface_options(const CommandArgs& args);
