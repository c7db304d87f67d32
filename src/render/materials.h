// Materials and the knot drawer's layers, the colour function and the per-pixel
// state (blending, depth test, face culling, the silhouette pass).
//
// Each material is a record of colours compiled into one GL display list (the list
// holds nothing but the glMaterial calls), so drawers switch material with one list
// call (call_display_list, primitives.h). The first character of a material name
// selects the record: s and L (list 0), b (1), a (2), m (3), h (4), 4 (5), c and k
// (7), C (8), R (9), S (11), q (12). Every routine that touches OpenGL does nothing
// without graphics.
#pragma once

#include <span>

namespace render {
// Bit set of the knot drawing layers; 1 (the smooth tube alone) at start and after
// `reset`.
extern unsigned int knot_drawing_mode;
}  // namespace render
void set_knot_drawing_mode(unsigned int bits);
// While the smooth tube is drawn, changes to beads and cylinders (faster for large
// lattice links).
void switch_sphere_style_to_cylinders();

struct Material {
    float specular[3];
    float diffuse[3];
    float ambient[3];
    float shininess;
    float emission[3];
    float alpha;  // the fourth component of every colour handed to GL
};

namespace render {
// The records of lists 0..13 (kMaterialListCount, primitives.h).
extern Material material_table[];
// Face of the glMaterial calls of the lists: GL_FRONT at first, GL_FRONT_AND_BACK
// from the compilation of list 10 at start-up on.
extern unsigned int material_face;
}  // namespace render

// List index of a material name; -1 after printing "unknown material `%s', choose
// from s b c a S C 4 q".
int material_index(const char* name);
// Compiles the lists in their start-up order (0, 7, 5, 2, 1, 8, 6, 4, 3, 9, 11, 12,
// 13, then 10 on both faces).
void init_material_display_lists();
// Compiles (or recompiles) list index from its record.
void compile_material_list(int index);

// The worker of `material` and `matrgb`, with graphics only. Without a letter the
// colour is the diffuse one, and ambient 0.2 x the colour; with one, the component of
// the letter (d diffuse, e emission, s specular, a ambient; empty: diffuse). The colour
// is clamped to [0, 1]; the list is recompiled and made the current material.
void set_material_colour(const char* name, const char* letter, double r, double g, double b);
void set_material_rgb(const char* name, double r, double g, double b);
// Hue (degrees), saturation, value through colour_function (the command gives s and v
// 1 when they are missing), then set_material_colour.
void set_material_hsv(const char* name, const char* letter, double h, double s = 1, double v = 1);
// The smooth-tube material's colour (the tube colour hook of the per-bead colours).
void set_smooth_tube_colour(double r, double g, double b);

// The sine colour function: per channel amplitude x (v/2 + s/2 sin(frequency x (h +
// phase))), clamped to [0, 1]; grey in anaglyph mode. Returns 0xAABBGGRR.
unsigned int sine_colour_function(double* red, double* green, double* blue, double hue, double saturation,
                                  double value);
namespace render {
// Red, green and blue phases (degrees), frequencies and amplitudes of the sine colours.
extern double colour_phases[3];
extern double colour_frequencies[3];
extern double colour_amplitudes[3];
}  // namespace render
// The work of `cmode`: option 0 the HSV converter; 1, 2, 3 the sine function with
// phases, frequencies or amplitudes from the numbers that follow (up to three); -1
// random parameters; 102 shuffles the channels. A text word prints the settings.
void set_colour_mode(bool word_is_text, int option, std::span<const double> numbers);

namespace render {
// Blending, depth test, culling and the silhouette pass.
extern char blending_on;
extern unsigned int blend_source, blend_destination;
extern char silhouette_on;
}  // namespace render
// Blending off, with the default factors.
void switch_blending_off();
// The two factor words (zero one dc mdc sa msa da mda min-sa-mda sc msc) set the
// factors and switch blending on.
void set_blend_functions(const char* source, const char* destination);
void set_depth_test(int on);
void set_face_culling(int on);
void set_silhouette(int on);
// The scene drawn again as thick black back-face edges, after the scene of the frame.
void draw_silhouette_pass();

namespace render {
// Anaglyph materials: grey eye materials and a lower saturation while anaglyph stereo
// is on, the usual colours when it is off.
extern double anaglyph_left_grey, anaglyph_right_grey;
extern double anaglyph_saturation;
extern int anaglyph_saved_scmode;
}  // namespace render
void apply_anaglyph_materials();
// What `reset` does to materials and pixel state (with graphics).
void reset_materials_and_pixel_state();

// The work of `mode` with one letters word: the first bit letter replaces the mode,
// later ones add; "+" first keeps the bits, "~" makes later letters toggle, "h"
// always replaces, "-" is a letter without bit. Returns the new mode.
unsigned int parse_drawing_mode_letters(const char* letters, unsigned int mode);
// The letters of the bits among s c b p l C D S E q that are set, into text (at least
// 11 bytes).
void drawing_mode_letters(char* text, unsigned int mode);

// Smooth tubes only.
void reset_knot_drawing_mode();
