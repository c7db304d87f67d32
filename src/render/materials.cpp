/*
 * Keeps the colour records of the materials and the GL state for blending, depth test, face
 * culling and outlines, together with the commands that change them. A colour change runs from a
 * command through set_material_colour, which clamps the colour into material_table, recompiles the
 * display list of that record, calls it and sets prm::dirty to ask for a new frame. Display lists
 * and pixel state belong to a GL context, so setters such as set_blend_functions make the view
 * window current before they touch GL. The layer bits of knot_drawing_mode and the three sine
 * triples are plain shared data, edited here by the `mode` and `cmode` commands.
 */
#include "render/materials.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/display_functions.h"
#include "render/frame.h"
#include "render/portals.h"
#include "render/primitives.h"
#include "render/stereo.h"
#include "render/tile_renderer.h"

using namespace render;

namespace render {
unsigned int knot_drawing_mode = 1;
}  // namespace render

void set_knot_drawing_mode(unsigned int bits) { knot_drawing_mode = bits; }

void switch_sphere_style_to_cylinders() {
    // 18 is 0x2 | 0x10, the letters c and b of mode_letters. The whole mode is replaced, so other
    // layers that were on together with the smooth tube go off too; a mode without bit 1 is left
    // as it is.
    if (knot_drawing_mode & 1u) knot_drawing_mode = 18;
}

// ---------------------------------------------------------------------------
// The material records

namespace render {
// The position of a row is its list index, so rows must stay in step with the numbers returned by
// material_index and with the order array of init_material_display_lists. The columns follow the
// member order of Material, which is why shininess stands between ambient and emission.
Material material_table[kMaterialListCount] = {
    // specular          diffuse          ambient            shin.  emission         alpha
    {{0.5, 0.5, 0.5}, {0.2, 0.5, 1}, {0, 0.2, 0.2}, 30, {0, 0, 0}, 1},              // 0 s, L: smooth tubes
    {{1, 1, 1}, {0.9, 0.5, 0}, {0.3, 0.3, 0}, 30, {0.4, 0.2, 0}, 1},                // 1 b: beads
    {{0.3, 0.4, 0.2}, {0.9, 0.7, 0.5}, {0.3, 0.1, 0}, 20, {0, 0, 0}, 1},            // 2 a: arrows
    {{1, 1, 1}, {0.9, 0.7, 0.5}, {0.3, 0.1, 0}, 102.2f, {0, 0, 0}, 1},              // 3 m: scenery
    {{1, 1, 1}, {0.9, 0, 0}, {0.3, 0.3, 0}, 30, {0.4, 0, 0}, 1},                    // 4 h: marked beads
    {{0, 0, 0}, {0.3, 0.1, 0}, {0.06f, 0.04f, 0}, 30, {0, 0, 0}, 0.5},              // 5 4: four dimensions
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 30, {0, 0, 0}, 1},                            // 6
    {{0.5, 0.5, 0.5}, {0.2, 0.5, 1}, {0, 0.2, 0.2}, 30, {0, 0, 0}, 1},              // 7 c, k: cylinders
    {{0.5, 0.27f, 0}, {0.5, 0.5, 0.5}, {0.3, 0.3, 0.3}, 20, {0.15f, 0.08f, 0}, 1},  // 8 C: spheres
    {{0.5, 0.5, 0.5}, {0.2, 0.5, 1}, {0, 0.2, 0.2}, 30, {0, 0, 0}, 1},              // 9 R: right eye
    {{1, 1, 1}, {1, 0.5, 0}, {0.2, 0.2, 0.2}, 20, {0, 0, 0}, 1},                    // 10 DNA looping
    {{1, 1, 1}, {0.6f, 1, 0.2f}, {0.2, 0.2, 0.2}, 22, {0, 0, 0}, 1},                // 11 S: utility sphere
    {{0.3, 0.4, 0.2}, {0.9, 0.7, 0.5}, {0.3, 0.1, 0}, 20, {0, 0, 0}, 1},            // 12 q: game map
    {{0.3, 0.4, 0.2}, {0.9, 0.7, 0.5}, {0.3, 0.1, 0}, 20, {0, 0, 0}, 1},            // 13
};

// The value is read when a list is compiled, not when it is called: a change here reaches a list
// only at its next compilation.
unsigned int material_face = GL_FRONT;
}  // namespace render

int material_index(const char* name) {
    // Only the first character counts, so "smoothtubes", "smoo" and "s" all give 0, while "knot"
    // and "cyl" both give 7. A null name and an empty one both end in the default branch and
    // return -1, which callers must test before they index material_table.
    switch (name ? name[0] : 0) {
        case 's':
        case 'L': return 0;
        case 'b': return 1;
        case 'a': return 2;
        case 'm': return 3;
        case 'h': return 4;
        case '4': return 5;
        case 'c':
        case 'k': return 7;
        case 'C': return 8;
        case 'R': return 9;
        case 'S': return 11;
        case 'q': return 12;
        default: break;
    }
    report_formatted("unknown material `%s', choose from s b c a S C 4 q", name ? name : "");
    return -1;
}

static void make_view_window_current() { make_window_current(kViewWindow); }

// The material's five properties, as the list holds them (or sent now outside a list).
static void send_material(const Material& m) {
    // The record's single alpha is copied into all four colours. With lighting on, GL takes the
    // alpha of a lit vertex from the diffuse material, so that copy is the one that decides
    // transparency.
    const GLfloat ambient[4] = {m.ambient[0], m.ambient[1], m.ambient[2], m.alpha};
    const GLfloat diffuse[4] = {m.diffuse[0], m.diffuse[1], m.diffuse[2], m.alpha};
    const GLfloat specular[4] = {m.specular[0], m.specular[1], m.specular[2], m.alpha};
    const GLfloat emission[4] = {m.emission[0], m.emission[1], m.emission[2], m.alpha};
    glMaterialfv(material_face, GL_AMBIENT, ambient);
    glMaterialfv(material_face, GL_DIFFUSE, diffuse);
    glMaterialfv(material_face, GL_SPECULAR, specular);
    glMaterialfv(material_face, GL_EMISSION, emission);
    glMaterialf(material_face, GL_SHININESS, m.shininess);
}

void compile_material_list(int index) {
    if (!core::graphics_on || index < 0 || index >= kMaterialListCount) return;
    // A list name is generated once, when the entry is still 0. Later compilations reuse the name,
    // so glNewList replaces the old contents and drawers that hold the number see the new colours.
    // The context that owns the lists must be current here.
    if (!material_display_lists[index]) material_display_lists[index] = glGenLists(1);
    glNewList(material_display_lists[index], GL_COMPILE);
    send_material(material_table[index]);
    glEndList();
}

void init_material_display_lists() {
    if (!core::graphics_on) return;
    make_view_window_current();
    // List 10 is left out of the array because it has to come last, after the switch to both
    // faces. The other thirteen are compiled for GL_FRONT here, but as material_face is not set
    // back, any of them that is recompiled later covers both faces.
    static const int order[] = {0, 7, 5, 2, 1, 8, 6, 4, 3, 9, 11, 12, 13};
    for (int index : order) compile_material_list(index);
    material_face = GL_FRONT_AND_BACK;
    compile_material_list(10);
}

// Recompiles the list, makes it the current material and asks for a new frame.
static void material_changed(int index) {
    // The list must be compiled before it is called: GL_COMPILE only records the glMaterial calls,
    // and nothing reaches the current material until the list runs.
    compile_material_list(index);
    call_display_list(index);
    prm::dirty = 1;
}

static void store_colour(float target[3], double r, double g, double b) {
    // Clamping is done in double before the narrowing to float, so 1.5 is stored as 1 and -0.2 as
    // 0. Each channel is clamped by itself, which can shift the hue of a colour that is out of
    // range.
    target[0] = (float)std::clamp(r, 0.0, 1.0);
    target[1] = (float)std::clamp(g, 0.0, 1.0);
    target[2] = (float)std::clamp(b, 0.0, 1.0);
}

void set_material_colour(const char* name, const char* letter, double r, double g, double b) {
    if (!core::graphics_on) return;
    // The lists live in the view window's context. A colour set while a portal draws the
    // link in another window is compiled there and then sent to the portal's window,
    // which stays current.
    make_view_window_current();
    char component = 'd';
    // A null letter and an empty one differ: both select the diffuse colour, but only null lets
    // the ambient colour follow it.
    const bool with_ambient = !letter;
    if (letter) {
        // An empty string is turned into 'd' before the strchr test. A zero character would
        // otherwise pass that test, since strchr also finds the terminator of "desa".
        component = letter[0] ? letter[0] : 'd';
        if (!std::strchr("desa", component)) {
            print_printf("unknown material component `%c', choose from: d e s a\n", component);
            return;
        }
    }
    const int index = material_index(name);
    if (index < 0) return;
    Material& m = material_table[index];
    switch (component) {
        case 'e': store_colour(m.emission, r, g, b); break;
        case 's': store_colour(m.specular, r, g, b); break;
        case 'a': store_colour(m.ambient, r, g, b); break;
        default:
            store_colour(m.diffuse, r, g, b);
            // The factor is applied before the clamp. The colour (1, 0.5, 0) gives ambient (0.2,
            // 0.1, 0), and a red of 2 gives diffuse 1 but ambient 0.4.
            if (with_ambient) store_colour(m.ambient, 0.2 * r, 0.2 * g, 0.2 * b);
            break;
    }
    material_changed(index);
    // The properties are sent directly here, because the list number belongs to the view window's
    // context. When the portal's window is already current, the list call in material_changed has
    // done the work.
    if (portal_drawing_window > 0 && portal_drawing_window != glutGetWindow()) {
        glutSetWindow(portal_drawing_window);
        send_material(m);
    }
}

void set_material_rgb(const char* name, double r, double g, double b) {
    set_material_colour(name, nullptr, r, g, b);
}

void set_material_hsv(const char* name, const char* letter, double h, double s, double v) {
    double r = 0, g = 0, b = 0;
    // The conversion goes through the function pointer that `cmode` switches, so the same hue can
    // give another colour after a change of mode. The colour is computed once and stored as RGB; a
    // later `cmode` does not alter the material.
    colour_function(&r, &g, &b, h, s, v);
    set_material_colour(name, letter, r, g, b);
}

void set_smooth_tube_colour(double r, double g, double b) { set_material_rgb("smoothtubes", r, g, b); }

// ---------------------------------------------------------------------------
// The colour functions

namespace render {
double colour_phases[3] = {0, 60, 120};
double colour_frequencies[3] = {1, 1, 1};
double colour_amplitudes[3] = {1, 1, 1};
}  // namespace render

unsigned int sine_colour_function(double* red, double* green, double* blue, double hue, double saturation,
                                  double value) {
    // 7200 degrees are twenty full turns, so with whole-number frequencies the shift leaves the
    // sine unchanged. With a fractional frequency such as 0.33 it moves the phase.
    if (hue < 0) hue += 7200;
    double x[3];
    for (int c = 0; c < 3; c++) {
        const double wave = std::sin(colour_frequencies[c] * (hue + colour_phases[c]) * M_PI / 180);
        // fmax/fmin also take a NaN (a huge hue or frequency) to 0, where the cast below
        // would be undefined
        x[c] = std::fmin(std::fmax(colour_amplitudes[c] * (value / 2 + saturation / 2 * wave), 0.0), 1.0);
    }
    // The grey is the mean of the channels after clamping, so it stays in [0, 1] and the casts
    // below remain in range.
    if (anaglyph_on) x[0] = x[1] = x[2] = (x[0] + x[1] + x[2]) / 3;
    if (red) *red = x[0];
    if (green) *green = x[1];
    if (blue) *blue = x[2];
    // Red ends up in the lowest byte and the casts cut off fractions. With the starting triples,
    // hue 0 and saturation and value 1, the channels are 0.5, 0.933 and 0.933, that is 127, 237
    // and 237, and the result is 0xffeded7f.
    return 0xff000000u | (unsigned int)(255 * x[2]) << 16 | (unsigned int)(255 * x[1]) << 8 |
           (unsigned int)(255 * x[0]);
}

static void set_triple(double triple[3], std::span<const double> numbers) {
    // Channels without a number keep their old value, and numbers after the third are ignored.
    for (size_t c = 0; c < 3 && c < numbers.size(); c++) triple[c] = numbers[c];
}

static void shuffle_triple(double triple[3]) {
    // Swaps only permute the triple, so its three values survive in another order. A swap of an
    // index with itself does nothing.
    for (int k = 0; k < 22; k++) std::swap(triple[random_integer(0, 3)], triple[random_integer(0, 3)]);
}

void set_colour_mode(bool word_is_text, int option, std::span<const double> numbers) {
    // The settings are printed in the form of `cmode` commands, so entering the printed lines
    // again restores them. Nothing changes on this path, hence the return without setting
    // prm::dirty.
    if (word_is_text) {
        if (colour_function == hsv_to_rgb) {
            print_output_text("cmode 0\n");
        } else {
            const double* t[3] = {colour_phases, colour_frequencies, colour_amplitudes};
            print_printf("cmode 1 %f %f %f\ncmode 2 %f %f %f\ncmode 3 %f %f %f\n", t[0][0], t[0][1], t[0][2],
                         t[1][0], t[1][1], t[1][2], t[2][0], t[2][1], t[2][2]);
        }
        return;
    }
    switch (option) {
        case 0: colour_function = hsv_to_rgb; break;
        case 1:
        case 2:
        case 3: {
            static const char* const names[3] = {"phases", "frequencies", "amplitudes"};
            // The pointer refers to the global triple itself, so set_triple changes the live
            // parameters. `cmode 2 3` makes the red frequency 3 and keeps green and blue; `cmode
            // 2` alone changes no number but still selects the sine function.
            double* triple = option == 1   ? colour_phases
                             : option == 2 ? colour_frequencies
                                           : colour_amplitudes;
            colour_function = sine_colour_function;
            set_triple(triple, numbers);
            if (prm::verbose)
                print_printf("%s = (%.3f, %.3f, %.3f).\n", names[option - 1], triple[0], triple[1],
                             triple[2]);
            break;
        }
        case -1:
            colour_function = sine_colour_function;
            for (double& p : colour_phases) p = random_uniform(0, 360);
            for (double& a : colour_amplitudes) a = random_uniform(0, 1);
            for (double& f : colour_frequencies) f = random_integer(2, 6);
            break;
        // The three triples are shuffled independently, so a channel does not keep its phase,
        // amplitude and frequency together. colour_function is left alone: while the HSV converter
        // is active, the new order shows only after a switch to the sine function.
        case 102:
            shuffle_triple(colour_phases);
            shuffle_triple(colour_amplitudes);
            shuffle_triple(colour_frequencies);
            break;
        default: report_message("!Unknown option."); return;
    }
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// Pixel state

namespace render {
char blending_on = 0;
unsigned int blend_source = GL_SRC_ALPHA, blend_destination = GL_ONE_MINUS_SRC_ALPHA;
char silhouette_on = 0;
}  // namespace render

// GL_ZERO is a real factor, so refusal has its own mark.
constexpr unsigned int kRefusedFactor = 0xffffffffu;

// One word can stand for a factor in either position. source and destination are kept apart
// because some words are accepted in one position only, where the other member holds
// kRefusedFactor.
struct BlendWord {
    const char* word;
    unsigned int source, destination;
};

// dc, mdc and both spellings of min-sa-mda are accepted only as source, sc and msc only as
// destination. A new word needs both columns filled, with the refusal mark where it is not
// accepted.
static const BlendWord blend_words[] = {
    {"zero", GL_ZERO, GL_ZERO},
    {"one", GL_ONE, GL_ONE},
    {"dc", GL_DST_COLOR, kRefusedFactor},
    {"mdc", GL_ONE_MINUS_DST_COLOR, kRefusedFactor},
    {"sa", GL_SRC_ALPHA, GL_SRC_ALPHA},
    {"msa", GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {"da", GL_DST_ALPHA, GL_DST_ALPHA},
    {"mda", GL_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA},
    {"min-sa-mda", GL_SRC_ALPHA_SATURATE, kRefusedFactor},
    {"min_sa_mda", GL_SRC_ALPHA_SATURATE, kRefusedFactor},
    {"sc", kRefusedFactor, GL_SRC_COLOR},
    {"msc", kRefusedFactor, GL_ONE_MINUS_SRC_COLOR},
};

static const BlendWord* find_blend_word(const char* word) {
    // The comparison is exact, with no abbreviations, and the word must not be null.
    for (const BlendWord& b : blend_words)
        if (!std::strcmp(word, b.word)) return &b;
    return nullptr;
}

void switch_blending_off() {
    if (!core::graphics_on) return;
    make_view_window_current();
    // A new frame is asked for only if blending was on by the flag. The GL calls below run in
    // either case, since GL_BLEND can also be enabled without the flag, as alpha_command does.
    if (blending_on == 1) prm::dirty = 1;
    blending_on = 0;
    glDisable(GL_BLEND);
    blend_source = GL_SRC_ALPHA;
    blend_destination = GL_ONE_MINUS_SRC_ALPHA;
    glBlendFunc(blend_source, blend_destination);
}

void set_blend_functions(const char* source, const char* destination) {
    if (!core::graphics_on) return;
    make_view_window_current();
    const BlendWord* s = find_blend_word(source);
    const BlendWord* d = s ? find_blend_word(destination) : nullptr;
    if (!s || !d) {
        report_message("!unknown blending functions");
        return;
    }
    // Both words are known here, but one stands in a position that does not accept it, as in
    // `blend sc one`. Unlike an unknown word, which leaves the state as it was, this turns
    // blending off.
    if (d->destination == kRefusedFactor || s->source == kRefusedFactor) {
        report_message("!illegal blending function");
        glDisable(GL_BLEND);
        blending_on = 0;
        return;
    }
    // the same pair again changes nothing, as long as blending is on
    if (blending_on && s->source == blend_source && d->destination == blend_destination) return;
    blend_source = s->source;
    blend_destination = d->destination;
    if (prm::verbose > 1)
        print_printf("blending functions set to %d, %d\n", (int)blend_source, (int)blend_destination);
    glBlendFunc(blend_source, blend_destination);
    glEnable(GL_BLEND);
    blending_on = 1;
    prm::dirty = 1;
}

// Only the GL switch changes here; asking for a new frame is left to callers such as
// zbuffer_command.
void set_depth_test(int on) {
    if (!core::graphics_on) return;
    make_view_window_current();
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void set_face_culling(int on) {
    if (!core::graphics_on) return;
    make_view_window_current();
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// This just records the wish and needs no graphics; the drawing itself is done by
// draw_silhouette_pass.
void set_silhouette(int on) { silhouette_on = on ? 1 : 0; }

void draw_silhouette_pass() {
    if (!core::graphics_on) return;
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // The four groups cover what is changed below: culling and polygon mode, line width and
    // smoothing, blending, and the current colour. glPopAttrib must match this push on every path,
    // or the outline state would leak into the next drawing.
    glPushAttrib(GL_POLYGON_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    set_line_width(4 * width);
    glColor3f(0, 0, 0);
    // With front faces culled, only the faces turned away from the viewer are drawn, as lines.
    // With the depth test on, the nearer surface hides most of them and the thick lines remain
    // visible where they stick out past the edge of a shape.
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LINE_SMOOTH);
    // Smoothed lines carry their coverage in alpha, so they need this blending to get soft edges.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    scene_drawer();
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// Anaglyph materials and reset

namespace render {
double anaglyph_left_grey = 1.0, anaglyph_right_grey = 1.0;
double anaglyph_saturation = 0.29;
int anaglyph_saved_scmode = 1;
}  // namespace render

void apply_anaglyph_materials() {
    if (!core::graphics_on) return;
    if (anaglyph_on) {
        for (int index : {1, 2}) {
            store_colour(material_table[index].diffuse, 1, 1, 1);
            store_colour(material_table[index].ambient, 0.2, 0.2, 0.2);
            material_changed(index);
        }
        // "L" is the smooth-tube record 0, "R" record 9 and "cyl" record 7. The cylinders thus
        // take the grey of the right eye. No letter is passed, so the ambient colours become a
        // fifth of these greys.
        const double l = anaglyph_left_grey, r = anaglyph_right_grey;
        set_material_rgb("L", l, l, l);
        set_material_rgb("R", r, r, r);
        set_material_rgb("cyl", r, r, r);
        // The current scheme is kept before it is overwritten, so that the other branch can put it
        // back when anaglyph stereo ends.
        anaglyph_saved_scmode = prm::scmode;
        prm::scmode = 1;
        hsv_saturation_factor = anaglyph_saturation;
    } else {
        hsv_saturation_factor = 1;
        prm::scmode = anaglyph_saved_scmode;
        for (const char* name : {"cyl", "smoo"}) {
            set_material_colour(name, "s", 0.5, 0.5, 0.5);
            set_material_colour(name, "d", 0.2, 0.5, 1.0);
        }
        // The components are set one by one with their letters. Without a letter, the diffuse
        // colour would also write an ambient of (0.18, 0.1, 0) instead of the (0.3, 0.3, 0) given
        // below.
        set_material_colour("bead", "d", 0.9, 0.5, 0);
        set_material_colour("bead", "e", 0.4, 0.2, 0);
        set_material_colour("bead", "a", 0.3, 0.3, 0);
    }
}

void reset_materials_and_pixel_state() {
    if (!core::graphics_on) return;
    knot_drawing_mode = 1;
    colour_function = hsv_to_rgb;
    silhouette_on = 0;
    switch_blending_off();
    set_face_culling(0);
    set_depth_test(1);
    // The materials follow the present state of anaglyph_on, which this routine does not change.
    // The three calls after it set components that apply_anaglyph_materials leaves alone; "knot"
    // selects the cylinder record through its k.
    apply_anaglyph_materials();
    set_material_colour("bead", "s", 1, 1, 1);
    set_material_colour("knot", "e", 0, 0, 0);
    set_material_colour("s", "e", 0, 0, 0);
}

// ---------------------------------------------------------------------------
// Drawing-mode letters

struct ModeLetter {
    char letter;
    unsigned int bit;
};

// b and B share the bit 0x10, t and z share 0x100. Each bit is a single power of two, so letters
// can be joined with | and toggled with ^.
static const ModeLetter mode_letters[] = {
    {'s', 0x1},        {'c', 0x2},      {'V', 0x4},       {'l', 0x8},        {'b', 0x10},
    {'B', 0x10},       {'p', 0x20},     {'f', 0x40},      {'C', 0x80},       {'t', 0x100},
    {'z', 0x100},      {'h', 0x800},    {'a', 0x4000},    {'L', 0x8000},     {'q', 0x10000},
    {'E', 0x20000},    {'A', 0x40000},  {'F', 0x80000},   {'w', 0x100000},   {'k', 0x200000},
    {'T', 0x400000},   {'x', 0x800000}, {'u', 0x4000000}, {'n', 0x10000000}, {'D', 0x20000000},
    {'S', 0x40000000},
};

// The bit of a letter; false for a character that is no letter of the table.
static bool mode_letter_bit(char letter, unsigned int* bit) {
    // On failure *bit is not written, so callers preset it to 0.
    for (const ModeLetter& m : mode_letters) {
        if (m.letter != letter) continue;
        *bit = m.bit;
        return true;
    }
    return false;
}

unsigned int parse_drawing_mode_letters(const char* letters, unsigned int mode) {
    // Traced from mode 1: "cb" gives 2, then 18; "+c" gives 3; "~s" gives 0. The tilde sets no bit
    // and does not end the replacing state, but toggle is tested first below, so the letters after
    // it never replace.
    bool replace = true, toggle = false;
    for (int i = 0; letters[i]; i++) {
        const char c = letters[i];
        if (i == 0 && c == '+') {
            replace = false;
            continue;
        }
        if (c == '~') {
            toggle = true;
            continue;
        }
        unsigned int bit = 0;
        // h is handled before the table, so it discards all bits collected so far, even after + or
        // ~. Letters that follow it are added to 0x800, or toggled.
        if (c == 'h') {
            mode = 0x800;
        } else if (c != '-' && !mode_letter_bit(c, &bit)) {
            char text[64];
            std::snprintf(text, sizeof text, "!unrecognized option `%c'", c);
            report_message(text);
            bit = 0;
        }
        if (c != 'h') {
            if (toggle)
                mode ^= bit;
            else if (replace)
                mode = bit;
            else
                mode |= bit;
        }
        // From here on letters add to the mode. A leading "-" has bit 0 and replaces the mode with
        // 0, so "-" alone switches all layers off and "-c" gives the same as "c".
        replace = false;
        if (prm::Debug) print_formatted_int("mode = %d.\n", (int)mode);
    }
    return mode;
}

void drawing_mode_letters(char* text, unsigned int mode) {
    // Ten letters plus the terminator set the size that the buffer must have. Bits outside this
    // selection, such as 0x4000 for a, are left out of the text without notice; mode 18 gives
    // "cb".
    static const char shown[] = "scbplCDSEq";
    int n = 0;
    for (const char* p = shown; *p; p++) {
        unsigned int bit = 0;
        mode_letter_bit(*p, &bit);
        if (mode & bit) text[n++] = *p;
    }
    text[n] = 0;
}

// ---------------------------------------------------------------------------
// Commands

// A word made of digits after an optional sign. Words such as "t" or "f", which the
// interpreter also reads as truth values, stay letters here.
static bool is_number_word(const char* word) {
    const char* p = word;
    if (*p == '+' || *p == '-') p++;
    if (!*p) return false;
    bool digits = false;
    for (; *p; p++) {
        if (*p >= '0' && *p <= '9')
            digits = true;
        else if (*p != '.' && *p != 'e' && *p != 'E')
            return false;
    }
    // At least one digit is required, so "e", "E" and "." pass the loop but are refused here. This
    // keeps E usable as a drawing-mode letter.
    return digits;
}

static void print_material_usage() {
    print_output_text("Usage: material WHICH COLOUR [MATCOMP]\n");
    print_output_text("       where WHICH is one of: s b c a S C 4 q\n");
    print_output_text("       and the optional MATCOMP is one of: d s a e\n");
    print_output_text("Examples:\n");
    print_output_text("       material b green\n");
    print_output_text("       material c rgb:1.0/0.4/0.7\n");
}

static COMMAND_HANDLER(material_command) {
    if (nargs != 2 && nargs != 3) {
        print_material_usage();
        return;
    }
    double r = 0, g = 0, b = 0;
    if (!parse_colour_spec(words[2], nullptr, nullptr, nullptr, nullptr, &r, &g, &b)) return;
    // With two arguments the letter is null, so the ambient colour follows the diffuse one; a
    // third argument limits the change to one component.
    set_material_colour(words[1], nargs == 2 ? nullptr : words[3], r, g, b);
}

// `matrgb` NAME R [G [B [LETTER]]]: the plain forms set the diffuse colour (and the
// ambient), the letter one component
static COMMAND_HANDLER(matrgb_command) {
    if (!core::graphics_on) return;
    if (nargs < 2 || nargs > 5) {
        make_view_window_current();
        report_message("Incorrect number of arguments.");
        return;
    }
    set_material_colour(args.word(1), nargs == 5 ? args.word(5) : nullptr, args.real(2), args.real(3),
                        args.real(4));
}

// `mathsv` NAME H [S [V [LETTER]]]: S and V are 1 when not given
static COMMAND_HANDLER(mathsv_command) {
    if (nargs < 2 || nargs > 5) {
        report_message("incorrect number of arguments");
        return;
    }
    set_material_hsv(args.word(1), nargs == 5 ? args.word(5) : nullptr, args.real(2),
                     nargs >= 3 ? args.real(3) : 1, nargs >= 4 ? args.real(4) : 1);
}

static COMMAND_HANDLER(smat_command) {
    // Without a name the smooth-tube record is shown. The numbers come from the table, not from
    // GL, so the command also works without graphics.
    const int index = material_index(nargs >= 1 ? words[1] : "s");
    if (index < 0) return;
    const Material& m = material_table[index];
    print_printf("SPECULAR  %.2f %.2f %.2f\n", m.specular[0], m.specular[1], m.specular[2]);
    print_printf("DIFFUSE   %.2f %.2f %.2f\n", m.diffuse[0], m.diffuse[1], m.diffuse[2]);
    print_printf("AMBIENT   %.2f %.2f %.2f\n", m.ambient[0], m.ambient[1], m.ambient[2]);
    print_printf("SHININESS %.2f\n", m.shininess);
    print_printf("EMISSION  %.2f %.2f %.2f\n", m.emission[0], m.emission[1], m.emission[2]);
    print_printf("ALPHA     %.2f\n", m.alpha);
}

static COMMAND_HANDLER(alpha_command) {
    if (!core::graphics_on) return;
    make_view_window_current();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int index = material_index(words[1]);
    if (index < 0) return;
    // The number arrays start at 0 with the first argument while words[0] is skipped, so
    // doubles[1] belongs to words[2]. The same shift holds for ints and kinds.
    const double value = doubles[1];
    if (value < 0 || value > 1) {
        report_formatted_real("!bad value (%f) for alpha", value);
        return;
    }
    material_table[index].alpha = (float)value;
    // The list is compiled but not called, so the new alpha takes effect when the material is next
    // selected.
    compile_material_list(index);
    prm::dirty = 1;
}

static COMMAND_HANDLER(lmcolour_command) { report_message("!Not implemented yet."); }

static COMMAND_HANDLER(cmode_command) {
    // `cmode` without arguments selects option 0, the HSV converter. A word that is no number asks
    // for the settings, while "-1" counts as a number and reaches the random option.
    const bool text = nargs >= 1 && !is_number_word(words[1]);
    const int option = nargs >= 1 ? ints[0] : 0;
    // the numbers of the words after the option
    std::vector<double> numbers;
    for (int k = 2; k <= args.count(); k++) numbers.push_back(args.real(k));
    set_colour_mode(text, option, numbers);
}

constexpr OptionRow<bool> kOffWord[] = {{"off", true}};

// `blend` off | SOURCE DESTINATION
static COMMAND_HANDLER(blend_command) {
    // `off` is looked for before the count of words is checked, as it needs no second word.
    // switch_blending_off tests for graphics itself.
    if (args.option(1, kOffWord)) {
        switch_blending_off();
        return;
    }
    if (!core::graphics_on) return;
    if (args.count() != 2) {
        make_view_window_current();
        report_message("!needs two parameters");
        return;
    }
    set_blend_functions(args.word(1), args.word(2));
}

static COMMAND_HANDLER(zfunction_command) {
    if (!core::graphics_on) return;
    static const struct {
        const char* word;
        GLenum function;
    } functions[] = {{"less", GL_LESS},       {"lequal", GL_LEQUAL},     {"equal", GL_EQUAL},
                     {"greater", GL_GREATER}, {"notequal", GL_NOTEQUAL}, {"gequal", GL_GEQUAL},
                     {"never", GL_NEVER},     {"always", GL_ALWAYS}};
    // GL_LESS applies when no word is given. In the loop the first row that fits wins, so a word
    // that shortens both less and lequal chooses less; the order of the rows matters.
    GLenum chosen = GL_LESS;
    if (nargs >= 1) {
        bool found = false;
        for (const auto& f : functions) {
            if (!is_abbreviation_of(words[1], f.word)) continue;
            chosen = f.function;
            found = true;
            break;
        }
        if (!found) {
            report_message("!Unknown option.");
            return;
        }
    }
    make_view_window_current();
    glDepthFunc(chosen);
    prm::dirty = 1;
}

static COMMAND_HANDLER(zbuffer_command) {
    if (!core::graphics_on) return;
    set_depth_test(ints[0] != 0);
    prm::dirty = 1;
    request_window_redisplay(kViewWindow);
}

static COMMAND_HANDLER(backface_command) {
    if (!core::graphics_on) return;
    set_face_culling(ints[0] != 0);
    prm::dirty = 1;
    request_window_redisplay(kViewWindow);
}

// `mode LETTERS N [M]` and `mode LETTERS all`: the letters of every component in the
// range.
static void set_component_drawing_modes(CommandWord* words, int* ints, signed char* kinds, int nargs) {
    int low = 0, high = model::component_count - 1;
    if (nargs == 2 && !std::strcmp(words[2], "all")) {
        // With no components high is -1, so `all` has nothing to work on and is refused like a bad
        // number.
        if (model::component_count == 0) {
            report_message("!Improper component numbers!");
            return;
        }
    } else if ((nargs == 2 || nargs == 3) && is_number_word(words[2]) &&
               (nargs == 2 || is_number_word(words[3]))) {
        // A single N makes a range of one component. The ends may come in either order: `mode sc 3
        // 1` covers components 1 to 3. The check after the swap therefore needs to test only low
        // against 0 and high against the count.
        low = ints[1];
        high = nargs == 3 ? ints[2] : ints[1];
        if (low > high) std::swap(low, high);
        if (low < 0 || high >= model::component_count) {
            report_message("!Improper component numbers!");
            return;
        }
    } else {
        report_message("!Improper usage of command!");
        return;
    }
    (void)kinds;
    print_printf("%d %d\n", low, high);
    // The letters are stored as text, at most seven of them, and are not checked here. The global
    // knot_drawing_mode stays as it is.
    for (int c = low; c <= high; c++)
        std::snprintf(model::component_table[c].draw_modes, kDrawModesSize, "%.7s", words[1]);
    set_display_mode("new", 0, 0, 1);
    prm::dirty = 1;
}

static COMMAND_HANDLER(mode_command) {
    if (nargs == 0 || (nargs == 1 && !std::strcmp(words[1], "?"))) {
        char letters[16];
        drawing_mode_letters(letters, knot_drawing_mode);
        print_formatted("mode %s\n", letters);
        return;
    }
    if (nargs >= 2) {
        set_component_drawing_modes(words, ints, kinds, nargs);
        return;
    }
    if (is_number_word(words[1])) {
        // a real beyond the 64-bit range has no bits to give
        if (kinds[0] == kKindReal && !(std::fabs(doubles[0]) < 9.2e18)) {
            report_formatted("!bad drawing mode `%s'", words[1]);
            return;
        }
        // A real goes through long long so that the low 32 bits are kept: -1.0 gives all bits set
        // and 4294967297.0 gives 1. A direct cast to unsigned int would be undefined for such
        // values.
        knot_drawing_mode =
            kinds[0] == kKindReal ? (unsigned int)(long long)doubles[0] : (unsigned int)ints[0];
    } else
        knot_drawing_mode = parse_drawing_mode_letters(words[1], knot_drawing_mode);
    prm::dirty = 1;
    if (prm::Debug) print_formatted_int("knot_drawing_mode set to %d\n", (int)knot_drawing_mode);
}

void register_material_commands() {
    // new anchors change the frame while the anchors are drawn
    physics::anchors_taken_hook = [] {
        // 0x4000 is the bit of the letter a in mode_letters.
        if (prm::anchor && (knot_drawing_mode & 0x4000)) prm::dirty = 1;
    };
    register_command("cmode", cmode_command);
    register_command("lmcolour,lmcolor", lmcolour_command);
    register_command("alpha", alpha_command);
    register_command("blendfunction,blend", blend_command);
    register_command("backface", backface_command);
    register_command("matrgb", matrgb_command);
    register_command("mathsv", mathsv_command);
    register_command("material", material_command);
    register_command("mode", mode_command);
    register_command("smat", smat_command);
    register_command("zfunction,zfunc", zfunction_command);
    register_command("zbuffer,zbuff", zbuffer_command);
}

// Unlike reset_materials_and_pixel_state, this also works without graphics.
void reset_knot_drawing_mode() { knot_drawing_mode = 1; }
