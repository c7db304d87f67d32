/*
 * Keeps a record in memory for each OpenGL light and copies it into GL state when the light is
 * switched on. The first lighting reset sizes the record array, and the light command does nothing
 * until then. After that the command edits the current light's record and, if that light shines,
 * sends it to GL again through the same switching routine. Shade model, polygon mode and culling
 * are plain GL state without a record. GL calls act on the current context, so entry points select
 * the view window first, and changes mark the scene dirty to get it redrawn.
 */
#include "render/lights.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/component_colours.h"
#include "render/materials.h"
#include "render/textures.h"

using namespace render;

namespace render {
// Being empty means that no reset has run yet: reset_lighting takes that as its sign of a first
// run, and light_command_worker returns at once.
std::vector<LightRecord> light_records;
int current_light = 0;
int twosided_lighting_choice = 0;
int lighting_resets = 0;
char flat_shading_on = 0;
}  // namespace render

// Fields in order: ambient, diffuse, specular, position, on. The position has w 0, so the light is
// directional and comes from +z.
static const LightRecord default_light = {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 0}, 0};

static void make_view_window_current() { make_window_current(kViewWindow); }

// The caller must have made the view window current. GL transforms the position by the modelview
// matrix in force at the call, so the same record can give a different light direction under
// another matrix.
void switch_light(int index, int on) {
    if (!core::graphics_on) return;
    const int count = (int)light_records.size();
    if (index < 0 || index >= count) {
        report_formatted_two_ints("!Odious value of %d for parameter (should be from 0 to %d)", index,
                                  count - 1);
        return;
    }
    LightRecord& l = light_records[(size_t)index];
    const GLenum light = GL_LIGHT0 + (GLenum)index;
    // There is no early exit for a light that is already on, because callers switch it on again to
    // send an edited record to GL.
    if (on) {
        glLightfv(light, GL_DIFFUSE, l.diffuse);
        glLightfv(light, GL_POSITION, l.position);
        glLightfv(light, GL_AMBIENT, l.ambient);
        glLightfv(light, GL_SPECULAR, l.specular);
        glEnable(light);
    } else {
        // Leaves before the dirty flag is set, so `light off all` causes no redraw when nothing
        // was lit.
        if (!l.on) return;
        glDisable(light);
    }
    l.on = on ? 1 : 0;
    prm::dirty = 1;
}

// The two-sided choice: one integer in the preference file; 0 when there is none.
static void read_lighting_preference() {
    const std::string path = core::resource_folder + "/" + kLightingPreferenceFile;
    if (prm::Debug) print_formatted("Looking for lighting preferences in file `%s'.\n", path.c_str());
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        if (prm::Debug) print_output_text("File not found, using default.\n");
        return;
    }
    if (prm::Debug) print_output_text("Reading lighting preferences.\n");
    int choice = 0;
    // A file without a leading integer leaves the choice at its earlier value. Any non-zero number
    // counts as two-sided.
    if (std::fscanf(f, "%d", &choice) == 1) twosided_lighting_choice = choice;
    std::fclose(f);
}

void reset_lighting() {
    if (!core::graphics_on) return;
    make_view_window_current();
    // Must be read before the records are allocated, since it also decides further down whether
    // the preference file is read.
    const bool first = light_records.empty();
    if (first) {
        // Starts at 8, the minimum number of lights that OpenGL guarantees, so the value is usable
        // even if the query writes nothing.
        GLint count = 8;
        glGetIntegerv(GL_MAX_LIGHTS, &count);
        light_records.assign((size_t)(count > 0 ? count : 8), default_light);
    }
    // Disables each light directly instead of through switch_light, which would skip a light whose
    // record says off. Record and GL state therefore agree afterwards, whatever they were before.
    for (size_t i = 0; i < light_records.size(); i++) {
        light_records[i] = default_light;
        glDisable(GL_LIGHT0 + (GLenum)i);
    }
    glEnable(GL_LIGHTING);
    lighting_resets++;
    if (first) read_lighting_preference();
    // Applied at every reset, so a two-sided or one-sided setting made with `light model` lasts
    // only until the next one.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twosided_lighting_choice ? 1 : 0);
    if (first && prm::Debug)
        write_text(stdout, twosided_lighting_choice
                               ? " *** Enabling twosided lighting to get around rendering bug!\n"
                               : " *** Not using twosided lighting.\n");
    // The loop above changed the records only. This call sends light 0's default values to GL; the
    // other lights get theirs when they are switched on.
    switch_light(0, 1);
    prm::dirty = 1;
}

// Writes the light in the syntax of the light command itself, with remarks after the % sign. The
// define line comes first because the lines after it act on the current light. Values are rounded
// to two decimals, so 0.333 is printed as 0.33.
static void print_light(int i) {
    const LightRecord& l = light_records[(size_t)i];
    print_printf("light define %d %% currently %s", i, l.on ? "on\n" : "off\n");
    print_printf("light ambient %.2f %.2f %.2f %.2f  %% R G B A\n", l.ambient[0], l.ambient[1], l.ambient[2],
                 l.ambient[3]);
    print_printf("light colour %.2f %.2f %.2f %.2f  %% R G B A\n", l.diffuse[0], l.diffuse[1], l.diffuse[2],
                 l.diffuse[3]);
    print_printf("light specular %.2f %.2f %.2f %.2f  %% R G B A\n", l.specular[0], l.specular[1],
                 l.specular[2], l.specular[3]);
    print_printf("light position %.2f %.2f %.2f %.2f  %% x y z w\n", l.position[0], l.position[1],
                 l.position[2], l.position[3]);
}

// Sets GL state directly and stores nothing in the records or in twosided_lighting_choice. The
// enumerators must stay in the order of the word list, because the match result is compared with
// them. An unknown word leaves before the redisplay request.
void set_lighting_model(const char* word) {
    enum { kLocal, kInfinite, kTwosided, kOnesided };
    switch (match_option(word, {"local", "infinite", "twosided", "onesided"})) {
        case kLocal:
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
            print_output_text("Lighting model set to local viewer.\n");
            break;
        case kInfinite:
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
            print_output_text("Lighting model set to infinite viewer.\n");
            break;
        case kTwosided:
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
            print_output_text("Lighting model set to twosided.\n");
            break;
        case kOnesided:
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
            print_output_text("Lighting model set to onesided.\n");
            break;
        default:
            print_printf("Unknown option: `%s' (choose from: local infinite twosided onesided)\n",
                         word ? word : "");
            return;
    }
    request_window_redisplay(kViewWindow);
}

// Switches light `which` (a number, or every light for "all", or the current light
// when there is no argument) on or off.
static void switch_lights(int on, const char* word, int number, int count) {
    // Tested first so that the word is compared only when one was given.
    if (count < 1) {
        switch_light(current_light, on);
    } else if (std::strcmp(word, "all") == 0) {
        for (size_t i = 0; i < light_records.size(); i++) switch_light((int)i, on);
    } else {
        switch_light(number, on);
    }
}

// Narrows four doubles to the floats that GL takes; positions go through here as well as colours.
static void store_colour(float* slot, const double* n) {
    for (int k = 0; k < 4; k++) slot[k] = (float)n[k];
}

// Cases that edit the current light's record break out of the switch and reach the last statement,
// which applies the record again if the light is on. Cases that act at once, or on other lights,
// return instead.
void light_command_worker(const CommandArgs& args) {
    const int nargs = args.count();
    const char* option = nargs >= 1 ? args.word(1) : nullptr;
    const char* second = args.word(2);
    const int first = args.integer(2), second_int = args.integer(3);
    // Example: `light position 0 0 5` has nargs 4, so count is 3 and the coordinates are words 2
    // to 4.
    const int count = nargs - 1;  // the words after the option
    // the reals of words 2 to 5
    const double numbers[4] = {args.real(2), args.real(3), args.real(4), args.real(5)};
    if (!core::graphics_on || light_records.empty()) return;
    make_view_window_current();
    // Brings a stale index back into range before a reference to the record is taken.
    if (current_light < 0 || current_light >= (int)light_records.size()) current_light = 0;
    LightRecord& l = light_records[(size_t)current_light];
    if (!option) {
        print_light(current_light);
        return;
    }
    // The enumerators must keep the same order as the words passed to match_option below; a new
    // option needs its place in both.
    enum {
        kAmbient,
        kInfo,
        kColour,
        kColor,
        kDiffuse,
        kSpecular,
        kHcolour,
        kHcolor,
        kPosition,
        kAttenuation,
        kSpotlight,
        kSpotdirection,
        kModel,
        kDefine,
        kOn,
        kBind,
        kOff,
        kUnbind,
        kUnsat,
        kBrighten,
        kReset
    };
    const int which = match_option(
        option, {"ambient", "info",     "colour",      "color",     "diffuse",       "specular", "hcolour",
                 "hcolor",  "position", "attenuation", "spotlight", "spotdirection", "model",    "define",
                 "on",      "bind",     "off",         "unbind",    "unsat",         "brighten", "reset"});
    switch (which) {
        case kAmbient: store_colour(l.ambient, numbers); break;
        case kColour:
        case kColor:
        case kDiffuse: store_colour(l.diffuse, numbers); break;
        case kSpecular: store_colour(l.specular, numbers); break;
        case kHcolour:
        case kHcolor: {
            double r = 0, g = 0, b = 0;
            // The three numbers are converted to red, green and blue by colour_function; alpha is
            // always set to 1 and a fourth number is ignored.
            colour_function(&r, &g, &b, numbers[0], numbers[1], numbers[2]);
            const double rgba[4] = {r, g, b, 1.0};
            store_colour(l.diffuse, rgba);
            break;
        }
        case kPosition: {
            // With three numbers w becomes 1, a light at a point: `light position 0 0 5` stores 0
            // 0 5 1. A fourth number is taken as w, and 0 there makes the light directional.
            double xyzw[4] = {numbers[0], numbers[1], numbers[2], count == 3 ? 1.0 : numbers[3]};
            store_colour(l.position, xyzw);
            break;
        }
        case kAttenuation:
        case kSpotlight:
        case kSpotdirection: report_message("!Not implemented yet."); return;
        case kInfo:
            // Printed first so that the lines, run as commands, leave on just the lights listed
            // after it.
            print_output_text("light off all\n");
            for (size_t i = 0; i < light_records.size(); i++) {
                if (!light_records[i].on) continue;
                print_light((int)i);
                print_printf("light on %d\n", (int)i);
            }
            return;
        case kModel: set_lighting_model(second); return;
        case kDefine:
            if (first < 0 || first > 7) {
                report_message("!Out of range error for parameter.");
                return;
            }
            // The check above accepts 0 to 7; this also keeps the index within the records that
            // exist.
            current_light = std::min(first, (int)light_records.size() - 1);
            if (prm::verbose >= 2) print_printf("defining light %d\n", current_light);
            return;
        case kOn: switch_lights(1, second, first, count); return;
        case kOff:
        case kUnbind: switch_lights(0, second, first, count); return;
        case kBind:
            // The light number is the second word after the option: `light bind 0 3` switches on
            // light 3. With no words after the option nothing happens and nothing is reported.
            if (count == 2)
                switch_light(second_int, 1);
            else if (count != 0)
                report_formatted_int("!wrong number (%d) of parameters", count);
            return;
        case kUnsat:
        case kBrighten:
            for (size_t i = 0; i < light_records.size(); i++) {
                LightRecord& r = light_records[i];
                if (!r.on) continue;
                // Taken before the loop overwrites the channels. For unsat, a colour of 0.9 0.6
                // 0.3 becomes 0.6 0.6 0.6. For brighten with 0.2 it becomes 1.0 0.8 0.5, the first
                // channel being clamped. Alpha stays as it was.
                const float mean = (r.diffuse[0] + r.diffuse[1] + r.diffuse[2]) / 3.0f;
                for (int k = 0; k < 3; k++)
                    r.diffuse[k] =
                        which == kUnsat ? mean : std::clamp(r.diffuse[k] + (float)numbers[0], 0.0f, 1.0f);
                switch_light((int)i, 1);
            }
            return;
        case kReset: reset_lighting(); return;
        default: return;  // anything else is ignored
    }
    // a changed record of a light that shines is applied again
    if (l.on) switch_light(current_light, 1);
}

// the shade models of `glop shademodel`, whole words
constexpr OptionRow<bool> kShadeModels[] = {{"gouraud", true, OptionMatch::exact},
                                            {"smooth", true, OptionMatch::exact},
                                            {"flat", false, OptionMatch::exact}};

void set_shade_model(const char* word) {
    if (!core::graphics_on || !make_window_current(kViewWindow)) return;
    // Three outcomes: true for smooth, false for flat, and empty for an unknown word. An empty
    // optional equals neither true nor false, so both branches below are skipped.
    const std::optional<bool> model = word ? match_option_row(word, kShadeModels) : std::optional<bool>(true);
    if (model == true) {
        // Smooth shading is sent to GL only when the flag says flat, so repeating the command
        // causes no redraw.
        if (flat_shading_on) {
            glShadeModel(GL_SMOOTH);
            prm::dirty = 1;
        }
        flat_shading_on = 0;
    } else if (model == false) {
        glShadeModel(GL_FLAT);
        if (!flat_shading_on) prm::dirty = 1;
        flat_shading_on = 1;
    }
}

// Options that break out of the switch mark the scene dirty at the end, even when their word
// changed nothing; an unknown option returns before that.
void set_gl_option(const char* option, const char* word, int value) {
    if (!core::graphics_on || !make_window_current(kViewWindow)) return;
    enum { kPolygonmode, kShademodel, kReset, kBackface, kSwapbuffers, kSilhouette, kTess };
    const int which = match_option(
        option, {"polygonmode", "shademodel", "reset", "backface", "swapbuffers", "silhouette", "tess"});
    switch (which) {
        case kPolygonmode: {
            // Only the first letter counts, so `fill` and `f` are the same. Other letters, or no
            // word, leave the mode alone.
            const char letter = word ? word[0] : 0;
            if (letter == 'f') glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            if (letter == 'l') glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            if (letter == 'p') glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
            break;
        }
        case kShademodel: set_shade_model(word); break;
        case kReset:
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glShadeModel(GL_SMOOTH);
            break;
        case kBackface: set_face_culling(value); break;
        case kSwapbuffers: glutSwapBuffers(); break;
        case kSilhouette: set_silhouette(value); break;
        case kTess: {
            // the fill's winding rule belongs to `tess`
            char line[64];
            // The longest possible integer still fits easily: 10 characters of text, at most 11
            // for the number and the terminator.
            std::snprintf(line, sizeof line, "tess rule %d", value);
            execute_command_string(line);
            break;
        }
        default:
            report_message(
                "!Unknown option, choose from: polygonmode  shademodel  backface\nsilhouette  tess  reset");
            return;
    }
    prm::dirty = 1;
}

void reset_lighting_texture_and_fog() {
    if (!core::graphics_on || !make_window_current(kViewWindow)) return;
    reset_lighting();
    glEnable(GL_LIGHTING);
    // The flag and the GL state are changed together so that they agree.
    texture_on = 0;
    glDisable(GL_TEXTURE_2D);
    if (glIsEnabled(GL_FOG)) glDisable(GL_FOG);
}

static COMMAND_HANDLER(light_command) { light_command_worker(args); }

static COMMAND_HANDLER(glop_command) {
    // Word 2 is passed both as text and as an integer, since some options read a word (`glop
    // shademodel flat`) and others a number (`glop tess 1`).
    set_gl_option(nargs >= 1 ? words[1] : nullptr, nargs >= 2 ? words[2] : nullptr, args.integer(2));
}

void register_light_commands() {
    register_command("light", light_command);
    register_command("glop,gloption", glop_command);
}
