#include "render/lights.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "core/window_requests.h"

std::vector<LightRecord> light_records;
int current_light = 0;
int twosided_lighting_choice = 0;
int lighting_resets = 0;

static const LightRecord default_light = {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 0}, 0};

// The preference file that asks for two-sided lighting, relative to the working folder.
static const char* const kLightingPreferenceFolder = "Plexorum.app/Contents/Resources";
static const char* const kLightingPreferenceFile =
    "macOS_OpenGL_Rendering_Problem_Twosided_Lighting_Workaround";

static void make_view_window_current() { make_window_current(kViewWindow); }

void switch_light(int index, int on) {
    if (!graphics_on) return;
    const int count = (int)light_records.size();
    if (index < 0 || index >= count) {
        char text[120];
        std::snprintf(text, sizeof text, "!Odious value of %d for parameter (should be from 0 to %d)", index,
                      count - 1);
        report_message(text);
        return;
    }
    LightRecord& l = light_records[(size_t)index];
    const GLenum light = GL_LIGHT0 + (GLenum)index;
    if (on) {
        glLightfv(light, GL_DIFFUSE, l.diffuse);
        glLightfv(light, GL_POSITION, l.position);
        glLightfv(light, GL_AMBIENT, l.ambient);
        glLightfv(light, GL_SPECULAR, l.specular);
        glEnable(light);
    } else {
        if (!l.on) return;
        glDisable(light);
    }
    l.on = on ? 1 : 0;
    prm::dirty = 1;
}

// The two-sided choice: one integer in the preference file; 0 when there is none.
static void read_lighting_preference() {
    char path[256];
    std::snprintf(path, sizeof path, "%s/%s", kLightingPreferenceFolder, kLightingPreferenceFile);
    if (prm::Debug) print_formatted("Looking for lighting preferences in file `%s'.\n", path);
    FILE* f = std::fopen(path, "r");
    if (!f) {
        if (prm::Debug) print_output_text("File not found, using default.\n");
        return;
    }
    if (prm::Debug) print_output_text("Reading lighting preferences.\n");
    int choice = 0;
    if (std::fscanf(f, "%d", &choice) == 1) twosided_lighting_choice = choice;
    std::fclose(f);
}

void reset_lighting() {
    if (!graphics_on) return;
    make_view_window_current();
    const bool first = light_records.empty();
    if (first) {
        GLint count = 8;
        glGetIntegerv(GL_MAX_LIGHTS, &count);
        light_records.assign((size_t)(count > 0 ? count : 8), default_light);
    }
    for (size_t i = 0; i < light_records.size(); i++) {
        light_records[i] = default_light;
        glDisable(GL_LIGHT0 + (GLenum)i);
    }
    glEnable(GL_LIGHTING);
    lighting_resets++;
    if (first) read_lighting_preference();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twosided_lighting_choice ? 1 : 0);
    if (first && prm::Debug)
        write_text(stdout, twosided_lighting_choice
                               ? " *** Enabling twosided lighting to get around rendering bug!\n"
                               : " *** Not using twosided lighting.\n");
    switch_light(0, 1);
    prm::dirty = 1;
}

// `light reset`; the light's other options come with the rest of the lighting commands.
static COMMAND_HANDLER(light_command) {
    if (!graphics_on) return;
    make_view_window_current();
    if (nargs >= 1 && is_abbreviation_of(words[1], "reset")) reset_lighting();
}

void register_light_commands() {
    register_command("light", light_command);
    add_reset_hook(reset_lighting, "reset_lighting");
}
