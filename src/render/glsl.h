// Shader styles: one GLSL program at a time, made from the pair of sources
// "shaders/<Style>.vert" and "shaders/<Style>.frag" on the read path, with the uniform
// values of its style. The knot drawer switches the program on around its tube and bead
// passes (use_shader_program).
#pragma once

#include "core/commands.h"

namespace render {
// The program and its two shaders (0 = none), and the 3-D noise texture some styles
// sample (0 = none; it lives exactly as long as the program).
extern unsigned glsl_program, glsl_vertex_shader, glsl_fragment_shader;
extern unsigned glsl_noise_texture;
// What set_bead_shader_uniforms sends per bead: 0 nothing, 1 the Inferno offset, 2 the
// Fire offset, 3 the orb colour.
extern int glsl_uniform_kind;
// The offset animation: on or off, and four components (x, y, z, w) each of the offset,
// its bounds and its speed; all zero after every load.
extern int glsl_animate;
extern float glsl_offset[4], glsl_offset_lower[4], glsl_offset_upper[4], glsl_offset_speed[4];
// The Gooch colours last sent.
extern float glsl_warm_colour[3], glsl_cool_colour[3];
// Multiplier of bead positions for the per-bead Fire offset (1.0).
extern double moff;
// What `glsl use` names: 1 knots, 2 scenery, 3 all (1).
extern int glsl_use_scope;
}  // namespace render

// With graphics: kind 0 makes GL use no program; 1 (tubes) and 2 (beads) the program
// (which may be 0); other kinds do nothing.
void use_shader_program(int kind);
// Stops and deletes the program, its shaders and the noise texture; clears the
// silhouettes and the offset animation.
void delete_glsl_program();
// `glsl shader NAME [WORDS]`: word 2 the style, words 3 on its words.
void load_shader_style(const CommandArgs& args);
// The text of "shaders/NAME.KIND" found along the read path, in a new zero-terminated
// buffer (release with delete[]); null when the file is missing or empty, or NAME is no
// plain name (is_plain_file_name).
char* read_shader_source(const char* name, const char* kind);
// The uniform's location in PROGRAM; -1 also reports "no such uniform named `NAME'".
int get_uniform_location_reporting(unsigned program, const char* name);
// Looks through words 3 on for a prefix (any case) of KEYWORD followed by another
// word, and reads that word as a colour (a name or numbers) into OUT; the default
// (R, G, B) otherwise, or when the word names no colour (reported).
void set_colour_from_words(double out[3], const char* keyword, const CommandArgs& args, double r, double g,
                           double b);
// A new noise texture, bound as the 3-D texture, in glsl_noise_texture.
void create_noise_texture();
// By glsl_uniform_kind: the bead's offset or orb colour to the program.
void set_bead_shader_uniforms(int bead);
// One step of the offset animation (when it is on): each component moves by its speed,
// which turns back at the bounds; `Offset` gets the first three components.
void advance_shader_offset();
