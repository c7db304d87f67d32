// The fixed-function OpenGL lights of the scene: one record per GL light and the
// lighting defaults that start-up, `reset` and `light reset` restore.
#pragma once

#include <vector>

struct LightRecord {
    float ambient[4];  // R G B A
    float diffuse[4];  // the light's colour
    float specular[4];
    float position[4];  // x y z w (w 0: a directional light)
    int on;
};

// One record per GL light (GL_MAX_LIGHTS of them), made by the first lighting reset.
extern std::vector<LightRecord> light_records;
// The light that option words without a light number act on.
extern int current_light;
// The two-sided lighting choice of the preference file (0 without it).
extern int twosided_lighting_choice;
// Lighting resets so far.
extern int lighting_resets;

// Every light back to its defaults (ambient 0 0 0 1, colour and specular 1 1 1 1,
// position 0 0 1 0, off), lighting on, the two-sided choice applied, light 0 on. The
// first reset of a run reads the choice from the preference file. With graphics only.
void reset_lighting();
// Applies (on) or removes one light; an index out of range is reported.
void switch_light(int index, int on);
