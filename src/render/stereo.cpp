/*
 * Draws the scene once per eye, each time with an off-axis perspective derived from a viewer in
 * front of a physical screen. set_stereo_eye_geometry turns the window size into screen corners
 * and a near distance, eye_frustum projects the corners onto the near plane for one eye, and
 * apply_eye_projection loads the result into GL. The frame routines keep the eyes apart by
 * viewport, or by buffer and colour mask, and run eye_pass for the left eye before the right. The
 * geometry must be set before the first projection, because eye_frustum divides by the corners'
 * depth.
 */
#include "render/stereo.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "core/commands.h"
#include "core/conditions.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/accbuffer.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/knot_drawer.h"
#include "render/primitives.h"
#include "render/specials.h"
#include "render/view.h"

using namespace render;

namespace render {
int anaglyph_on = 0;
int stereo_eye_geometry_on = 1;

Point stereo_eye_position_cm{0, 0, 68};
double stereo_eye_separation = 3.0;
Point stereo_eye{0, 0, 68 * kStereoScale};
Point stereo_direction{0, 0, -1};
Point stereo_up{0, 1, 0};
Point stereo_screen_high, stereo_screen_low;
Point stereo_eye_offset{3.0 * kStereoScale / 2, 0, 0};
double stereo_separation_scaled = 3.0 * kStereoScale;
double stereo_near = 0.2 * 68 * kStereoScale, stereo_far = 1022;
bool stereo_matrices_saved = false;

unsigned char anaglyph_left_mask[3] = {1, 0, 0}, anaglyph_right_mask[3] = {0, 1, 1};
double anaglyph_eye_spacing = 3.0;
double anaglyph_z_settings[3] = {4, 10, 15};
double saved_saturation = 1.0;

double frustum_left = 0, frustum_right = 0, frustum_bottom = 0, frustum_top = 0, frustum_near = 0,
       frustum_far = 0;
}  // namespace render

// ---------------------------------------------------------------------------
// The eye model

// Centimetres of a length of pixels on a screen of 92 pixels per inch.
static double pixels_to_cm(int pixels) { return pixels / 92.0 * 2.54; }

// Also resets the eye position, direction and up vector to the resting viewer. Example: 920 pixels
// are 25.4 cm, or 10.31 model units, so half_w is 5.157; in side-by-side stereo 460 pixels count
// and it is 2.579. At 68 cm the screen lies at z = -27.61 and the near plane at 5.52.
void set_stereo_eye_geometry(int width, int height) {
    const int w = core::split_stereo_on ? width / 2 : width;
    const double half_w = pixels_to_cm(w) * kStereoScale / 2;
    const double half_h = pixels_to_cm(height) * kStereoScale / 2;
    stereo_up = Point{0, 1, 0};
    stereo_direction = Point{0, 0, -1};
    point_scale(stereo_eye, stereo_eye_position_cm, kStereoScale);
    stereo_matrices_saved = false;
    // the screen's centre seen from the eye
    Point centre;
    // The screen's centre is the model origin, so the vector from the eye to it is the negated eye
    // position.
    point_scale(centre, stereo_eye_position_cm, -kStereoScale);
    stereo_screen_high = Point{centre.x + half_w, centre.y + half_h, centre.z};
    stereo_screen_low = Point{centre.x - half_w, centre.y - half_h, centre.z};
    stereo_far = 1022;
    stereo_near = 0.2 * point_length(centre);
    stereo_eye_offset = Point{kStereoScale * stereo_eye_separation / 2, 0, 0};
    stereo_separation_scaled = kStereoScale * stereo_eye_separation;
}

void set_stereo_eye_separation(double d) {
    stereo_eye_separation = d;
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    set_stereo_eye_geometry(width, height);
}

// Call this after set_stereo_eye_geometry, which overwrites all three vectors. The screen corners
// stay as they are, since they are relative to the eye.
void set_stereo_eye_frame(const Point& eye, const Point& direction, const Point& up) {
    stereo_eye = eye;
    // a zero vector stays zero (point_unit leaves it alone)
    stereo_direction = direction;
    point_unit(stereo_direction, stereo_direction);
    stereo_up = up;
    point_unit(stereo_up, stereo_up);
}

EyeFrustum eye_frustum(int eye) {
    Point side;
    point_cross(side, stereo_direction, stereo_up);
    point_unit(side, side);
    point_scale(side, side, stereo_separation_scaled / 2);
    // the right eye sits at +side, so the screen lies offset to its left
    const double sign = eye == 1 ? -1 : 1;
    Point hi, lo, offset;
    point_scale(offset, stereo_eye_offset, sign);
    point_add(hi, stereo_screen_high, offset);
    point_add(lo, stereo_screen_low, offset);
    EyeFrustum f;
    const double n = stereo_near;
    // Similar triangles carry the corners from the screen to the near plane; their z is negative,
    // hence the minus signs. For the right eye in a 920 pixel window, the corners' x of -5.157 and
    // 5.157 shift by -0.609 to -5.766 and 4.548, and the factor 0.2 gives left = -1.153 and right
    // = 0.910.
    f.left = -lo.x * n / lo.z;
    f.right = -hi.x * n / hi.z;
    f.bottom = -lo.y * n / lo.z;
    f.top = -hi.y * n / hi.z;
    f.near = n;
    f.far = stereo_far;
    // The eye moves opposite to the screen offset: eye 1 ends at +side, eye 0 at -side.
    point_scale(side, side, -sign);
    point_add(f.position, stereo_eye, side);
    return f;
}

void apply_eye_projection(int eye) {
    const EyeFrustum f = eye_frustum(eye);
    // These are recorded before the graphics check, so they are up to date without a GL context
    // too.
    frustum_left = f.left, frustum_right = f.right, frustum_bottom = f.bottom, frustum_top = f.top;
    frustum_near = f.near, frustum_far = f.far;
    projection_is_orthographic = 2;
    if (!core::graphics_on) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f.left, f.right, f.bottom, f.top, f.near, f.far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Point& p = f.position;
    gluLookAt(p.x, p.y, p.z, p.x + stereo_direction.x, p.y + stereo_direction.y, p.z + stereo_direction.z,
              stereo_up.x, stereo_up.y, stereo_up.z);
    // After a geometry change the left pass stores its matrices, then the right pass overwrites
    // them and sets the flag, so the right eye's remain until the next change.
    if (!stereo_matrices_saved) {
        glGetDoublev(GL_PROJECTION_MATRIX, saved_projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, camera_matrix);
        if (eye == 1) stereo_matrices_saved = true;
    }
}

// ---------------------------------------------------------------------------
// The stereo frames

// Clear colour from `background`.
static void set_background_clear_colour() { set_clear_colour_cached((unsigned)prm::background); }

// The frame's own clearing: everything once when asked, else the frame's mask.
static void clear_as_the_frame_does() {
    if (clear_all_next_frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clear_all_next_frame = 0;
    } else if (frame_clear_mask) {
        glClear(frame_clear_mask);
    }
}

// The DNA display, the silhouette and the viewport objects are not drawn in stereo.
static bool drawn_in_stereo(int rank) {
    return rank != kFrameDnaBefore && rank != kFrameSilhouette && rank != kFrameDnaAfter &&
           rank != kFrameViewportObjects;
}

// One eye: its projection, the scene in the model transform (always applied, also
// during the camera flight), then the 2-D overlays.
static void eye_pass(int eye, bool side_by_side) {
    if (stereo_eye_geometry_on) apply_eye_projection(eye);
    if (side_by_side && backdrop_on == 1) draw_backdrop();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    apply_model_transform();
    for (const auto& part : frame_scene_parts().items())
        if (drawn_in_stereo(part.rank)) part.entry();
    // A scene part may leave another matrix mode current, and glPopMatrix works on the current
    // mode's stack.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    frame_overlays().call();
}

static void set_colour_mask(const unsigned char mask[3]) {
    glColorMask(mask[0] ? GL_TRUE : GL_FALSE, mask[1] ? GL_TRUE : GL_FALSE, mask[2] ? GL_TRUE : GL_FALSE,
                GL_TRUE);
}

void draw_stereo_pair() {
    if (!core::graphics_on) {
        draw_knot();
        return;
    }
    make_window_current(kViewWindow);
    set_background_clear_colour();
    if (core::hardware_stereo_on) {
        // glClear writes to the selected draw buffer, so the buffer is chosen before the clearing.
        glDrawBuffer(GL_BACK_LEFT);
        clear_as_the_frame_does();
    }
    if (anaglyph_on) {
        // glClear obeys the colour mask, so this has to come before the left mask is set;
        // otherwise only red would be cleared.
        if (!core::hardware_stereo_on) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        call_display_list(0);
        set_colour_mask(anaglyph_left_mask);
    }
    eye_pass(0, false);
    if (core::hardware_stereo_on) {
        glDrawBuffer(GL_BACK_RIGHT);
        clear_as_the_frame_does();
    }
    if (anaglyph_on) {
        call_display_list(9);
        // Only depth is cleared between the eyes: the left image must stay in the colour buffer,
        // while its depths would hide parts of the right one.
        if (!core::hardware_stereo_on) glClear(GL_DEPTH_BUFFER_BIT);
        set_colour_mask(anaglyph_right_mask);
    }
    eye_pass(1, false);
    // The mask is GL state that outlives the frame; left in place, it would keep red from being
    // written afterwards.
    if (anaglyph_on) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    finish_frame_buffers();
}

void draw_side_by_side_stereo() {
    if (!core::graphics_on) {
        draw_knot();
        return;
    }
    make_window_current(kViewWindow);
    set_background_clear_colour();
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    // An odd width loses a column: 801 pixels give two halves of 400, and the last column belongs
    // to neither.
    const int half = width / 2;
    glViewport(0, 0, half, height);
    // The viewport does not limit glClear, so this one call serves both halves; a second one
    // before the right eye would wipe the left image.
    clear_as_the_frame_does();
    glViewport(0, 0, half, height);
    eye_pass(0, true);
    glViewport(half, 0, half, height);
    eye_pass(1, true);
    if (accumulation_on) {
        // The viewport still covers the right half only, so it is widened to the whole window
        // before accumulating.
        glViewport(0, 0, width, height);
        accumulate_frame();
    }
    finish_frame_buffers();
}

// ---------------------------------------------------------------------------
// Registration

void register_stereo_commands() {
    add_if_condition_word(
        "anaglyph", 4, [] { return anaglyph_on != 0; }, 140);
    // True for the anaglyph and for hardware stereo; the side-by-side mode does not count here.
    add_if_condition_word(
        "stereo", 4, [] { return anaglyph_on != 0 || core::hardware_stereo_on != 0; }, 150);
}
