// The fixed-function OpenGL lights of the scene: one record per GL light, the lighting
// defaults that graphics initialisation, `reset` and `light reset` restore, the
// `light` command, and `glop`, the OpenGL state switches (polygon mode, shade model,
// culling, silhouette, tessellation rule, a one-off buffer swap).
#pragma once

#include <vector>

#include "core/commands.h"

struct LightRecord {
    float ambient[4];  // R G B A
    float diffuse[4];  // the light's colour
    float specular[4];
    float position[4];  // x y z w (w 0: a directional light)
    int on;
};

namespace render {
// One record per GL light (GL_MAX_LIGHTS of them), made by the first lighting reset.
extern std::vector<LightRecord> light_records;
// The light that option words without a light number act on.
extern int current_light;
// The two-sided lighting choice of the preference file (0 without it).
extern int twosided_lighting_choice;
// Lighting resets so far.
extern int lighting_resets;
// Set while the shade model is flat (`glop shademodel flat`).
extern char flat_shading_on;
}  // namespace render

// The preference file that asks for two-sided lighting: one integer in text, in the
// home's resource folder.
constexpr const char* kLightingPreferenceFile = "macOS_OpenGL_Rendering_Problem_Twosided_Lighting_Workaround";

// Every light back to its defaults (ambient 0 0 0 1, colour and specular 1 1 1 1,
// position 0 0 1 0, off), lighting on, the two-sided choice applied, light 0 on. The
// first reset of a run reads the choice from the preference file. With graphics only.
void reset_lighting();
// Applies (on) or removes one light; an index out of range is reported. Switching off
// a light that is already off changes nothing (not even `dirty`).
void switch_light(int index, int on);
// The `light` command's forms: OPTION [WORD|N [M]] [R G B A] (without an option the
// current light is printed).
void light_command_worker(const CommandArgs& args);
// `light model WORD`: local, infinite, twosided or onesided.
void set_lighting_model(const char* word);
// The `glop` command (OPTION word 1, WORD word 2 or null when there is none, value the
// integer of word 2); `reset` runs it with "reset": fill mode and smooth shading.
void set_gl_option(const char* option, const char* word, int value);
// GL_SMOOTH (no word, "gouraud", "smooth") or GL_FLAT ("flat"); other words do nothing.
void set_shade_model(const char* word);
// The last lighting step of `reset`: `light reset`, lighting on, texturing and fog off.
void reset_lighting_texture_and_fog();
