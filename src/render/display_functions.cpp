/*
 * Chooses how the view window is drawn and provides the symmetry, flattening and affine operations
 * behind `dfunc`. set_display_mode stores the mode and its parameters, then
 * install_display_callback turns the mode into two things: the routine for a whole frame and the
 * scene drawer called within it. The parameters must be stored before a redraw, since the drawers
 * read them from the globals each time. The affine map stands apart from the modes: it moves the
 * beads themselves, using a frame taken by an earlier call.
 */
#include "render/display_functions.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/relaxation_display.h"
#include "render/component_drawing_modes.h"
#include "render/frame.h"
#include "render/knot_drawer.h"

using namespace render;

namespace render {
int display_mode = kDisplayNormal;
void (*redisplay_function)() = view_window_display;
int symmetry_copies = 0;
// Kept between commands: `symmetry N` without a third word goes on using the previous mirror.
int symmetry_mirror = 0;
Point affine_origin, affine_axis_a, affine_axis_b;
}  // namespace render

// The GLUT display callback of the view window (with graphics, when it is open).
static void set_view_display_callback(void (*callback)()) {
    // GLUT attaches a display callback to the current window, so the view window has to be made
    // current first.
    if (!core::graphics_on || !make_window_current(kViewWindow)) return;
    glutDisplayFunc(callback);
}

// Frames drawn at once (relaxation runs, animations) use the routine in force.
static void set_frame_routine(void (*routine)()) {
    // Three places must agree on the routine: this pointer, the relaxation display and the GLUT
    // callback. In the normal case the pointer holds view_window_display, while the other two get
    // display_view_window.
    redisplay_function = routine;
    physics::relaxation_display.draw_view =
        routine == glowing_display ? glowing_display : display_view_window;
    set_view_display_callback(routine == glowing_display ? glowing_display : display_view_window);
}

void install_display_callback() {
    // Installed first for every mode, so that leaving the glowing mode needs no step of its own.
    set_frame_routine(view_window_display);
    switch (display_mode) {
        case kDisplayNormal: scene_drawer = draw_knot; break;
        // scene_drawer is left alone, so the glowing frame keeps the drawer of the mode before it,
        // for example the symmetric copies.
        case kDisplayGlowing: set_frame_routine(glowing_display); break;
        case kDisplaySymmetry: scene_drawer = draw_symmetric_copies; break;
        case kDisplayByLetters: scene_drawer = draw_components_by_letters; break;
        case kDisplayFlatten: scene_drawer = draw_flattened_knot; break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Scene drawers

void draw_symmetric_copies() {
    if (symmetry_copies <= 0) return;
    // Six copies are 60 degrees apart; the check above keeps a count of 0 out of this division.
    const double step = 360.0 / symmetry_copies;
    double angle = 0;
    for (int k = 0; k < symmetry_copies; k++, angle += step) {
        if (core::graphics_on) {
            // Each copy starts from the saved matrix, so neither its rotation nor its mirror
            // carries over to the next.
            glPushMatrix();
            glRotated(angle, 0, 0, 1);
        }
        draw_knot();
        if (symmetry_mirror == 1 || symmetry_mirror == 2) {
            // a mirror turns the faces' winding round: keep the outsides in front
            if (core::graphics_on) {
                // Applied on top of the rotation, so each copy is mirrored in its own turned
                // frame.
                glScaled(-1, 1, symmetry_mirror == 2 ? -1 : 1);
                glFrontFace(GL_CW);
            }
            draw_knot();
            if (core::graphics_on) glFrontFace(GL_CCW);
        }
        if (core::graphics_on) glPopMatrix();
    }
}

void draw_flattened_knot() {
    if (core::graphics_on) {
        glPushMatrix();
        // Only the drawing is flattened, through the matrix; the bead positions keep their z.
        glScaled(1, 1, 0);
    }
    draw_knot();
    if (core::graphics_on) glPopMatrix();
}

// ---------------------------------------------------------------------------
// The affine map

void affine_map(int apply) {
    if (apply == 0) {
        if (model::bead_count != 4) {
            report_message("!expecting a knot with 4 beads");
            return;
        }
        // This changes the beads themselves, not just the stored frame.
        for (int b = 0; b < 4; b++) model::bead_positions[b].z = 0;
        affine_origin = model::bead_positions[0];
        // Beads 1 and 3 are the neighbours of bead 0 in the four-bead link, so their edges span
        // the parallelogram; bead 2 is not used.
        point_subtract(affine_axis_a, model::bead_positions[1], model::bead_positions[0]);
        point_subtract(affine_axis_b, model::bead_positions[3], model::bead_positions[0]);
        return;
    }
    const Point& a = affine_axis_a;
    const Point& b = affine_axis_b;
    // Zero when the two edges are parallel or one has no length; the frame then cannot be inverted
    // and no bead is moved.
    const double det = a.x * b.y - b.x * a.y;
    if (det == 0) {
        report_message("!can't do it");
        return;
    }
    for (int i = 0; i < model::bead_count; i++) {
        Point& p = model::bead_positions[i];
        const double h = p.x - affine_origin.x, l = p.y - affine_origin.y;
        // Solves (h, l) = u a + v b by Cramer's rule. With origin (1, 1), a = (2, 0) and b = (0,
        // 4), the point (3, 5) gives h 2, l 4, det 8, so u = v = 1 and it lands at (10, 10); the
        // origin lands at (-10, -10). z is not changed.
        const double u = (h * b.y - l * b.x) / det, v = (l * a.x - h * a.y) / det;
        p.x = 20 * u - 10;
        p.y = 20 * v - 10;
    }
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// `dfunc`

void set_display_mode(const char* option, int n, int m, int count) {
    if (core::graphics_on) make_window_current(kViewWindow);
    // The order must match the word list below, whose matching index is used as the case value.
    enum { kNormal, kReset, kGlowing, kSymmetry, kFlatten, kNew, kAffine };
    switch (match_option(option, {"normal", "reset", "glowing", "symmetry", "flatten", "new", "affine"})) {
        case kNormal:
        case kReset:
            display_mode = kDisplayNormal;
            install_display_callback();
            break;
        case kGlowing:
            display_mode = kDisplayGlowing;
            install_display_callback();
            // The number of passes is held to 2..222: 1 becomes 2 and 500 becomes 222. Without a
            // number the previous count stays.
            if (count >= 2) multipass_draw_count = n < 3 ? 2 : std::min(n, 222);
            // Additive blending adds to what is already in the frame, so the background has to be
            // black.
            prm::background = 0;
            if (core::graphics_on) {
                set_clear_colour_cached(0);
                glClearColor(0, 0, 0, 0);
            }
            // additive blending without depth writes
            execute_command_string("glop back t");
            execute_command_string("blend one one");
            execute_command_string("zbuff f");
            break;
        case kSymmetry:
            if (count >= 2) {
                // Checked before anything is stored, so a bad count leaves the mode and the copies
                // as they were.
                if (n < 1 || n > 108) {
                    report_formatted_int("!bad value (%d) for parameter", n);
                    return;
                }
                symmetry_copies = n;
                if (count >= 3) symmetry_mirror = m;
            }
            display_mode = kDisplaySymmetry;
            install_display_callback();
            break;
        case kFlatten:
            display_mode = kDisplayFlatten;
            install_display_callback();
            break;
        case kNew:
            display_mode = kDisplayByLetters;
            install_display_callback();
            break;
        // Leaves display_mode alone; without a number it takes the frame, as `affine 0` does.
        case kAffine: affine_map(count >= 2 ? n : 0); break;
        default: report_formatted("!unknown option `%s'", option); return;
    }
    request_window_redisplay(kViewWindow);
}

// The integer array runs one behind the words: ints[1] belongs to the word after the option.
COMMAND_HANDLER(dfunc_command) { set_display_mode(nargs >= 1 ? words[1] : "", ints[1], ints[2], nargs); }

// The mode is not changed, so in symmetry mode nothing is drawn until a new count is given.
void reset_symmetry_copies() { symmetry_copies = 0; }
