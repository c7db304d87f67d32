/*
 * Sets up OpenGL for the view window and draws its frames. view_window_display is the main path:
 * it hands over to the stereo drawers if one is switched on, and otherwise clears, applies the
 * model transform, calls the scene list, calls the overlay list without that transform, and shows
 * the buffer. Other code joins in through the listener lists and the scene_drawer pointer.
 * glowing_display is a separate path that draws the knot several times with growing radius.
 * init_graphics has to run with a GL context before frames are drawn with graphics.
 */
#include "render/frame.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/utilities.h"
#include "core/window_requests.h"
#include "physics/crossings.h"
#include "render/accbuffer.h"
#include "render/camera.h"
#include "render/knot_drawer.h"
#include "render/lights.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/stereo.h"
#include "render/view.h"
#include "render/vpshow.h"

using namespace render;

namespace render {
// Which buffers each frame clears; 0 means none, so successive frames draw over each other.
unsigned int frame_clear_mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
int clear_all_next_frame = 0;
}  // namespace render

void set_clear_all_next_frame(int on) { clear_all_next_frame = on; }
namespace render {
int double_buffered = 1;
char model_transform_off = 0;
Point nonprop_scale{1, 1, 1};
void (*scene_drawer)() = draw_knot;
int multipass_draw_count = 22;
int gl_error_count = 0;
char* live_dt_code_buffer = nullptr;
void* live_crossing_info_buffer = nullptr;
}  // namespace render

// ---------------------------------------------------------------------------
// Frame settings (the redraw check and the clearing choice: drawing_state.cpp)

void set_double_buffering(int on) {
    // Recorded even without graphics, since finish_frame_buffers later chooses between swapping
    // and flushing by it.
    double_buffered = on;
    if (!core::graphics_on || !make_window_current(kViewWindow)) return;
    glDrawBuffer(on ? GL_BACK : GL_FRONT);
    if (prm::Debug) write_text(stderr, on ? "Set to doublebuffering.\n" : "Set to singlebuffering.\n");
}

void install_default_drawing_hooks() { install_default_hooks(); }

static unsigned int last_clear_colour = 0;
// Needed because 0 is a proper colour: without the flag a first request for black would be taken
// as already set.
static bool clear_colour_set = false;

// Skips the GL call when the colour is unchanged. A glClearColor made elsewhere would leave the
// remembered value out of step.
void set_clear_colour_cached(unsigned int c) {
    if (clear_colour_set && c == last_clear_colour) return;
    last_clear_colour = c;
    clear_colour_set = true;
    // Red is the lowest byte, then green, then blue. 0x00ff8000 gives red 0, green 128/255 (about
    // 0.5) and blue 1.
    glClearColor((c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f, 1.0f);
}

// ---------------------------------------------------------------------------
// OpenGL errors

void check_gl_error(const char* where) {
    if (!core::graphics_on) return;
    // An error stays pending until it is asked for, so it may come from any GL call since the
    // previous check. That is why init_graphics checks after nearly every step, with a different
    // label each time.
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR) return;
    gl_error_count++;
    char text[kFormatBufferSize];
    std::snprintf(text, sizeof text, "*** OpenGL Error in %s: %d %s %d\n\n", where, (int)code,
                  (const char*)gluErrorString(code), gl_error_count);
    write_text(stderr, text);
    write_text(stdout, text);
    print_output_text(text);
}

// ---------------------------------------------------------------------------
// Graphics initialisation

void init_graphics() {
    check_gl_error("init_graphics a");
    graphics_init_listeners().call();
    check_gl_error("init_graphics b1");
    set_double_buffering(1);
    check_gl_error("init_graphics b2");
    switch_blending_off();
    check_gl_error("init_graphics b3");
    set_depth_test(1);
    check_gl_error("init_graphics b4");
    set_frame_clear_mask(0, "zf");
    check_gl_error("init_graphics b5");
    check_gl_error("init_graphics c");
    glEnable(GL_NORMALIZE);
    {
        // only for what it records about the accumulation buffer
        const int saved_silent = prm::silent;
        // The caller's value is put back afterwards, so an already silent run stays silent.
        prm::silent = 1;
        print_gl_info(nullptr);
        prm::silent = saved_silent;
    }
    check_gl_error("init_graphics d");
    coupling_base_fov = prm::fov;
    coupling_base_distance = prm::v_dist;
    check_gl_error("init_graphics e");
    set_perspective(true, PerspectiveRequest{prm::fov, prm::v_dist - 7, prm::v_dist + 20});
    check_gl_error("init_graphics f");
    set_default_look_at();
    check_gl_error("init_graphics g");
    init_material_display_lists();
    check_gl_error("init_graphics h");
    select_drawing_function("normal");
    reset_lighting();
    set_clear_colour_cached((unsigned)prm::background);
    check_gl_error("init_graphics i");
    glEnable(GL_CULL_FACE);
}

// ---------------------------------------------------------------------------
// The frame

void set_live_dt_code_buffer(char* buffer) { live_dt_code_buffer = buffer; }
void set_live_crossing_info_buffer(void* buffer) { live_crossing_info_buffer = buffer; }

// OpenGL applies the last transform given first: a point is scaled, then rotated, then moved, so
// the translation is not scaled. With no rotation, unit nonprop_scale, vscale 2 and trx 1, x = 3
// lands at 7.
void apply_model_transform() {
    glTranslated(prm::trx, prm::try_, prm::trz);
    glMultMatrixd(view_rotation_matrix.data());
    glScaled(nonprop_scale.x * prm::vscale, nonprop_scale.y * prm::vscale, nonprop_scale.z * prm::vscale);
}

void finish_frame_buffers() {
    // With one buffer the drawing already goes to the front, so it only has to be flushed.
    if (double_buffered)
        glutSwapBuffers();
    else
        glFlush();
}

// ---------------------------------------------------------------------------
// The frame's lists

static void draw_silhouette_part() {
    // The part is on the list permanently and tests its switch in each frame, so turning it on or
    // off needs no change to the list.
    if (silhouette_on == 1) draw_silhouette_pass();
}

static void draw_viewport_objects_part() {
    if (viewport_objects_mode) draw_viewport_objects();
}

ListenerList<>& frame_scene_parts() {
    // Built at the first call and shared from then on; the returned reference lets other code
    // enter parts of its own.
    static ListenerList<> parts = [] {
        ListenerList<> own;
        // The lambda reads scene_drawer when it runs, so a newly selected drawer takes effect at
        // the next frame. Entering the pointer's value would fix the drawer of the first call.
        own.enter(
            "scene", [] { scene_drawer(); }, kFrameScene);
        own.enter("silhouette", draw_silhouette_part, kFrameSilhouette);
        own.enter("specials", draw_specials, kFrameSpecials);
        own.enter("viewport objects", draw_viewport_objects_part, kFrameViewportObjects);
        return own;
    }();
    return parts;
}

ListenerList<>& frame_overlays() {
    static ListenerList<> overlays = [] {
        ListenerList<> own;
        own.enter("specials", draw_overlays, kOverlaySpecials);
        return own;
    }();
    return overlays;
}

ListenerList<>& frame_start_listeners() {
    static ListenerList<> listeners;
    return listeners;
}

ListenerList<>& graphics_init_listeners() {
    static ListenerList<> listeners;
    return listeners;
}

void view_window_display() {
    if (!prm::Drawing) return;
    // Split stereo is tested first and wins if several modes are on. Both stereo branches return
    // before the start listeners are called here.
    if (core::split_stereo_on == 1) {
        draw_side_by_side_stereo();
        return;
    }
    if (anaglyph_on || core::hardware_stereo_on) {
        draw_stereo_pair();
        return;
    }
    frame_start_listeners().call();
    // Without graphics there is no window or matrix to prepare, so the knot drawer runs directly,
    // bypassing scene_drawer and both lists.
    if (!core::graphics_on) {
        draw_knot();
        return;
    }
    if (live_dt_code_buffer || live_crossing_info_buffer)
        compute_dt_code_quietly(live_dt_code_buffer, live_crossing_info_buffer);

    make_window_current(kViewWindow);
    set_clear_colour_cached((unsigned)prm::background);
    // A one-time request that overrides frame_clear_mask, even a mask of 0, and is used up by this
    // frame.
    if (clear_all_next_frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clear_all_next_frame = 0;
    } else if (frame_clear_mask) {
        glClear(frame_clear_mask);
    }
    // Drawn after the clear, which would wipe it out, and before the model transform, so it does
    // not turn with the knot.
    if (backdrop_on == 1) draw_background_layer();
    energy_label_stale = prm::locdirty;

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (!model_transform_off) apply_model_transform();
    // The clip plane is on for the scene parts only; the backdrop and the overlays are not cut.
    if (clip_plane_on) glEnable(GL_CLIP_PLANE0);
    frame_scene_parts().call();
    if (clip_plane_on) glDisable(GL_CLIP_PLANE0);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    frame_overlays().call();
    // Has to come before the swap, after which the contents of the back buffer are undefined.
    if (accumulation_on) accumulate_frame();
    finish_frame_buffers();
}

void display_view_window() { view_window_display(); }

// ---------------------------------------------------------------------------
// The glowing display

double glowing_pass_radius(int i, int n, double r0) {
    // from 0.06 r0 to 3 r0 in n - 1 equal ratios
    const double q = n > 1 ? std::pow(50.0, 1.0 / (n - 1)) : 1.0;
    // The ratio q makes the last pass 50 times the first. For n = 3 and r0 = 1, q is about 7.07
    // and the radii are 0.06, about 0.42 and 3. A single pass uses ratio 1, which avoids dividing
    // by zero.
    return 0.06 * r0 * std::pow(q, i);
}

void glowing_display() {
    if (!prm::Drawing) return;
    // The passes work by changing the parameter cyl_rad itself, so the original is saved here and
    // must be restored at the end; otherwise the next frame would start from the thickest pass.
    const double r0 = prm::cyl_rad;
    frame_start_listeners().call();
    if (core::graphics_on) {
        make_window_current(kViewWindow);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        apply_model_transform();
    }
    const int n = multipass_draw_count;
    // All passes go into the same buffers, cleared once before and shown once after, so they build
    // up a single picture.
    for (int i = 0; i < n; i++) {
        prm::cyl_rad = glowing_pass_radius(i, n, r0);
        draw_knot();
    }
    if (core::graphics_on) {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        finish_frame_buffers();
    }
    prm::cyl_rad = r0;
}

void reset_model_transform_switch() { model_transform_off = 0; }
