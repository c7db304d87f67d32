// Display functions: what the view window's frame draws around its scene. The normal
// knot, a glowing multi-pass rendering (which replaces the whole frame routine), N
// rotated and optionally mirrored copies of the knot, the knot flattened onto the
// plane z = 0, or the per-component letter drawing; `dfunc` chooses among them and
// also offers an affine map of a four-bead frame onto a square.
#pragma once

#include "core/commands.h"
#include "model/vector.h"

enum DisplayMode {
    kDisplayNormal = 0,
    kDisplayGlowing = 1,
    kDisplaySymmetry = 2,
    kDisplayByLetters = 3,
    kDisplayFlatten = 4,
};
namespace render {
extern int display_mode;
// The routine that draws a whole frame of the view window: view_window_display, or
// glowing_display in the glowing mode (frame.h).
extern void (*redisplay_function)();
// Copies the symmetry drawer draws (0: nothing), and its mirror: 1 in x, 2 in x and z.
extern int symmetry_copies;
extern int symmetry_mirror;
// The frame of the affine map: bead 0 and the edges to beads 1 and 3.
extern Point affine_origin, affine_axis_a, affine_axis_b;
}  // namespace render

// Installs the frame routine and the scene drawer of display_mode; the view window's
// GLUT display callback is the glowing display in mode 1, the main display otherwise.
// The interaction modes call it when they return to the normal mode.
void install_display_callback();
// The work of `dfunc` (option word, the integers of words 2 and 3, the word count):
// normal|reset, glowing [N], symmetry [N [M]], flatten, new, affine [N].
void set_display_mode(const char* option, int n, int m, int count);
// The scene drawers of the symmetry and flatten modes.
void draw_symmetric_copies();
void draw_flattened_knot();
// 0: takes the frame from the link of exactly four beads (flattened to z = 0);
// otherwise maps the parallelogram of the frame onto the square -10..10 in x and y.
void affine_map(int apply);

DECLARE_COMMAND_HANDLER(dfunc_command);

// No symmetric copies drawn.
void reset_symmetry_copies();
