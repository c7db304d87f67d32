// The 4-D scene of the knot drawer's 4-D layer: the stored surface in the primitive of
// its drawing style, with up to three companions (the 4-D cube frame, a regular
// polytope, four labelled axes), all through the drawing hooks so that the exporters
// capture it; and `4doptions`, which chooses what is drawn.
#pragma once

#include "core/commands.h"

// The display letters (fourd::spin_display_flags, the panel's " Surface| 4D cube|
// Axes" buttons): s surface, c 4-D cube, a axes, p polytope.
enum Display4dLetter { kShow4dSurface = 1, kShow4dCube = 2, kShow4dAxes = 4, kShow4dPolytope = 8 };

namespace fourd {
// The label font number handed to the text routine (which draws in the panel's
// current bitmap font), the polytope chosen by `4doptions display p N`, and the sine
// beads of style 28 (count and phase increment).
extern int axis_label_font_4d;
extern int polytope_index_4d;
extern int sine_bead_count_4d;
extern double sine_phase_increment_4d;
}  // namespace fourd

// One frame of the 4-D layer (the knot drawer calls it while the layer word has 0x800).
void draw_4d_scene();
// The surfaces of kind 2 (spun) and kind 1 (suspended).
void draw_spun_knot();
void draw_suspended_knot();
// The 4-D cube of side 2 `4dw`: blue at w = +`4dw`, red at w = -`4dw`, green between.
void draw_hyper_cube();
// The four axes from the origin to their projected tips, with their labels.
void draw_4d_axes();

// Parses display letters: a leading "+" adds them, a leading "~" turns them all off when
// any is on and else adds them, otherwise they replace the set. An unknown letter is
// reported ("!Unknown drawing mode `%c', choose from (c a s p).") and parsing goes on.
// With a number given, the letter p also chooses the polytope of that index.
void set_drawing_mode_4d(const char* letters, const int* polytope_index);

// `4doptions,4dop`: axes L1 L2 L3 L4, font N, display LETTERS [N], mrg N INC.
void register_fourd_scene_commands();
