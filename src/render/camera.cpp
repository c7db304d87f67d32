/*
 * Places the camera, sets the projection, converts between model and window coordinates and moves
 * the camera along flights. The placing and projection functions write GL state, keep their own
 * copy of the parameters and mark the saved matrices stale; the conversions call
 * refresh_view_matrices, which reads GL again only when that mark is set. While hardware stereo or
 * the anaglyph is on, projection requests return without effect. The panel's sliders go through
 * apply_coupled_camera, and fly_view_step hands its eye, centre and up vector to the stereo camera
 * or to the look-at transform.
 */
#include "render/camera.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/link_extent.h"
#include "physics/relaxation.h"
#include "render/frame.h"
#include "render/stereo.h"
#include "render/view.h"

using namespace render;

// A macro, because an array can be initialised from a brace list but not from another array.
#define IDENTITY_16 \
    { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }

namespace render {
// The look-at transform alone, without the model transform, which refresh_view_matrices multiplies
// in when it needs both.
double camera_matrix[16] = IDENTITY_16;
double tile_fov_scale = 1.0;
double tile_aspect_scale = 1.0;
double pixel_aspect_horizontal = 1.0;
double pixel_aspect_vertical = 1.0;
double viewport_rotation = 0.0;
// In both variables 1 is orthographic and 2 perspective. projection_kind decides what
// reapply_projection repeats; projection_choice is the value behind the panel's radio buttons.
int projection_kind = 2;
int projection_choice = 2;
// Negative until a perspective has been set: a request that leaves out the near plane then gets
// -1, and set_perspective returns before it changes the GL projection.
double last_perspective_fov = -1, last_perspective_near = -1, last_perspective_far = -1;
double perspective_near = 0, perspective_far = 0;
double ortho_half_extents[3] = {0, 0, 0};
int projection_is_orthographic = 0;
// With 2 the sliders hold the product of field of view and distance at that of the base pair
// below: 60 * 8 = 480, so 30 degrees goes with distance 16.
int camera_coupling = 2;
double coupling_base_fov = 60.0, coupling_base_distance = 8.0;

// Identity matrices and a one-pixel viewport until the first refresh with graphics,
// so that conversions without a window are defined.
double saved_modelview[16] = IDENTITY_16;
double saved_projection[16] = IDENTITY_16;
int saved_viewport[4] = {0, 0, 1, 1};

// 2 follows one component and 3 runs along flight_paths; with other values the camera stays.
// look_method chooses how the computed view reaches GL.
int fly_method = 1;
int look_method = 1;
double fly_period = 10.2;
double fly_start_time = 0;
int followed_component = 0;
std::vector<Point> flight_paths[3];
}  // namespace render

void set_pixel_aspect_factors(double horizontal, double vertical) {
    pixel_aspect_horizontal = horizontal;
    pixel_aspect_vertical = vertical;
}

static const double identity_matrix[16] = IDENTITY_16;

// Every GL call of this file goes to the view window.
static void make_view_window_current() { make_window_current(kViewWindow); }

// Split stereo is not counted here, so projection requests still work under it; any_stereo_mode
// does count it.
static bool stereo_owns_projection() { return core::hardware_stereo_on || anaglyph_on; }
static bool any_stereo_mode() { return core::hardware_stereo_on || anaglyph_on || core::split_stereo_on; }

// ---------------------------------------------------------------------------
// Placing the camera

// Loads the look-at transform into the model-view matrix and keeps a copy.
static void place_camera(const Point& eye, const Point& centre, const Point& up) {
    make_view_window_current();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
    // Read back before a model transform is multiplied in, so the copy holds the look-at transform
    // and nothing else.
    glGetDoublev(GL_MODELVIEW_MATRIX, camera_matrix);
    prm::dirty = 1;
}

void set_look_at(const Point& eye, const Point& centre) {
    prm::v_dist = eye.z;
    if (points_equal(eye, centre)) {
        report_message("!View point and eye point can't coincide.");
        return;
    }
    // Without graphics no matrix is written, but v_dist has been taken from the eye and the saved
    // matrices are still marked stale.
    if (core::graphics_on) place_camera(eye, centre, y_axis);
    view_matrices_stale = 1;
}

void set_default_look_at() { set_look_at(Point{0, 0, prm::v_dist}, Point{0, 0, 0}); }

bool place_camera_checked(const Point& eye, const Point& centre, const Point& up) {
    Point direction;
    point_subtract(direction, eye, centre);
    // gluLookAt derives the sideways axis from the cross product of view direction and up vector,
    // which vanishes when they are parallel.
    if (points_parallel(direction, up)) {
        report_message("!up vector can't be parallel to viewing direction");
        return false;
    }
    // False therefore means either a refused up vector or no graphics; in both cases the camera is
    // unchanged.
    if (!core::graphics_on) return false;
    place_camera(eye, centre, up);
    view_matrices_stale = 1;
    return true;
}

// ---------------------------------------------------------------------------
// Projections

// The first steps of every perspective request: false without graphics or while
// stereo owns the projection.
static bool begin_perspective() {
    if (!core::graphics_on || stereo_owns_projection()) return false;
    view_matrices_stale = 1;
    projection_choice = 2;
    make_view_window_current();
    return true;
}

// Stores the angle only; the picture turns when set_perspective next runs and multiplies the
// rotation in.
void set_viewport_rotation(double degrees) {
    if (!begin_perspective()) return;
    viewport_rotation = degrees;
    print_formatted_real("viewport rotation set to %.2f degrees\n", viewport_rotation);
}

void set_perspective(bool record, const PerspectiveRequest& request) {
    if (!begin_perspective()) return;
    projection_kind = 2;
    // Parts missing from the request come from the last perspective that was applied, so an empty
    // request repeats it.
    double fov = request.fov.value_or(last_perspective_fov);
    const double near = request.near.value_or(last_perspective_near);
    const double far = request.far.value_or(last_perspective_far);
    if (fov > 179) {
        report_message(
            "`perspective' command now takes angle               in degrees, dividing angle by 10");
        fov /= 10;
    }
    prm::fov = fov;
    // gluPerspective needs a positive near plane. A request without one ends here, with the GL
    // projection and the last_ values as they were.
    if (near <= 0) return;

    // The angle below is multiplied by tile_fov_scale, so the ratio is divided by it to keep the
    // width about the same. With a window aspect of 1.5, a scale of 0.5 and the other factors 1,
    // the ratio becomes 3.
    const double aspect = view_window_aspect() * prm::aspect * tile_aspect_scale / tile_fov_scale *
                          pixel_aspect_horizontal / pixel_aspect_vertical;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Multiplied in before gluPerspective, the rotation acts after the projection and so turns the
    // finished picture about its centre.
    if (viewport_rotation != 0) glRotated(viewport_rotation, 0, 0, 1);
    gluPerspective(fov * tile_fov_scale * pixel_aspect_vertical, aspect, near, far);
    perspective_near = near;
    perspective_far = far;
    projection_is_orthographic = 0;
    glMatrixMode(GL_MODELVIEW);
    prm::dirty = 1;

    // Stored without the tile and pixel factors; otherwise each reapplied projection would
    // multiply them in again.
    last_perspective_fov = fov;
    last_perspective_near = near;
    last_perspective_far = far;
    if (prm::verbose >= 3)
        print_printf("using `perspective (%d, %f, %f, %f)'\n", (int)(fov * 10 + 0.5), aspect, near, far);
    // apply_coupled_camera passes false and sets both base values itself once the camera is
    // placed.
    if (record) coupling_base_fov = prm::fov;
}

void set_orthographic(std::span<const double> values) {
    const size_t count = values.size();
    if (!core::graphics_on || stereo_owns_projection()) return;
    make_view_window_current();
    projection_choice = 1;
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    // a window without height (never reshaped) counts as square
    const double shape = height > 0 && width > 0 ? (double)width / height : 1.0;
    // These are half extents. No value gives a half height of 4, one value is the half height, and
    // two or three are x, y and z. In an 800 x 600 window the default x is 4 * 800 / 600, about
    // 5.33.
    double x, y, z = 22;
    if (count == 0) {
        y = 4, x = 4 * shape;
    } else if (count == 1) {
        y = values[0], x = values[0] * shape;
    } else {
        x = values[0], y = values[1];
        if (count >= 3) z = values[2];
    }
    const double left = -x * tile_aspect_scale, right = x * tile_aspect_scale;
    const double bottom = -y * tile_fov_scale, top = y * tile_fov_scale;
    if (prm::verbose >= 2) {
        print_output_text("setting to orthographic projection\n");
        print_printf("clipping planes x = (%f, %f), y = (%f, %f), z = (%f, %f)\n", left, right, bottom, top,
                     -z, z);
    }
    projection_kind = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -z, z);
    projection_is_orthographic = 1;
    // The extents are kept without the tile scales, as asked for and not as passed to glOrtho.
    ortho_half_extents[0] = x;
    ortho_half_extents[1] = y;
    ortho_half_extents[2] = z;
    glMatrixMode(GL_MODELVIEW);
    view_matrices_stale = 1;
    prm::dirty = 1;
}

void reapply_projection() {
    if (projection_kind == 2)
        set_perspective(true, PerspectiveRequest{});
    else
        set_orthographic({});
}

void reset_camera_defaults() {
    coupling_base_fov = prm::fov;
    coupling_base_distance = prm::v_dist;
    // The planes move with the camera: at distance 8 they lie at 1 and 28.
    set_perspective(true, PerspectiveRequest{prm::fov, prm::v_dist - 7, prm::v_dist + 20});
    set_default_look_at();
}

// ---------------------------------------------------------------------------
// The coupled camera of the panel

void apply_coupled_camera(bool redisplay) {
    // The depth range is centred on the origin, 7 units to either side: at distance 20 the planes
    // are 13 and 27.
    set_perspective(false, PerspectiveRequest{prm::fov, prm::v_dist - 7, prm::v_dist + 7});
    if (prm::v_dist == 0) {
        report_message("!View point and eye point can't coincide.");
    } else {
        if (core::graphics_on) place_camera(Point{0, 0, prm::v_dist}, Point{0, 0, 0}, y_axis);
        view_matrices_stale = 1;
    }
    if (redisplay) {
        prm::dirty = 1;
        redisplay_if_dirty();
    }
    // The base follows every change, coupled or not, and takes the values after clamping.
    // Switching the coupling on, or leaving the end of a slider, therefore continues from the pair
    // in force.
    coupling_base_fov = prm::fov;
    coupling_base_distance = prm::v_dist;
}

void camera_fov_slider_changed() {
    // The slider has already written the new angle. From the base 60 and 8, an angle of 30 gives
    // distance 8 * 60 / 30 = 16 before clamping; the test for a positive angle protects the
    // division.
    if (camera_coupling == 2 && prm::fov > 0)
        prm::v_dist = std::clamp(coupling_base_distance * coupling_base_fov / prm::fov, kDistanceSliderMin,
                                 kDistanceSliderMax);
    apply_coupled_camera(true);
}

void camera_distance_slider_changed() {
    // The mirror image of the angle slider: from the base 60 and 8, a distance of 16 gives 60 * 8
    // / 16 = 30 degrees before clamping.
    if (camera_coupling == 2 && prm::v_dist > 0)
        prm::fov = std::clamp(coupling_base_fov * coupling_base_distance / prm::v_dist, kFovSliderMin,
                              kFovSliderMax);
    apply_coupled_camera(true);
}

// The radio button has already changed projection_choice; running the command string sends the
// choice through the command interpreter.
void camera_projection_choice_changed() {
    if (core::graphics_on) make_view_window_current();
    execute_command_string(projection_choice == 2 ? "persp" : "ortho");
}

// ---------------------------------------------------------------------------
// The camera group of the control panel

namespace render {
CameraPanelMakers camera_panel_makers;
}  // namespace render
static bool camera_group_built = false;

// While coupled the other slider moved too: the panel shows it.
static void fov_slider_moved() {
    camera_fov_slider_changed();
    if (camera_panel_makers.redraw) camera_panel_makers.redraw();
}

static void distance_slider_moved() {
    camera_distance_slider_changed();
    if (camera_panel_makers.redraw) camera_panel_makers.redraw();
}

void build_camera_settings_panel() {
    const CameraPanelMakers& m = camera_panel_makers;
    // Title, slider and radio makers are all required, while redraw is optional. The built flag is
    // set only past this test, so a call made too early can be repeated and a second build does
    // nothing.
    if (camera_group_built || !m.title || !m.slider || !m.radio) return;
    camera_group_built = true;
    constexpr unsigned kSurfPage = 8;
    constexpr int kLogSlider = 0x81;
    m.title("Camera settings", kSurfPage, 4, 59.78, 60, 15);
    m.slider(kLogSlider, &prm::fov, " FOV", fov_slider_moved, kSurfPage, 4, 47.78, 10, 152, kFovSliderMin,
             kFovSliderMax);
    m.slider(kLogSlider, &prm::v_dist, " Distance", distance_slider_moved, kSurfPage, 4, 35.78, 10, 152,
             kDistanceSliderMin, kDistanceSliderMax);
    // The second label of both groups has to stand for the value 2, which the handlers test for.
    m.radio(&camera_coupling, " Uncoupled| Coupled  ", nullptr, kSurfPage, 1, 59, 13.78, 30, 20);
    m.radio(&projection_choice, " Orthographic| Perspective", camera_projection_choice_changed, kSurfPage, 1,
            109, 13.78, 30, 20);
}

// ---------------------------------------------------------------------------
// Converting between model and window coordinates

void refresh_view_matrices() {
    // Without graphics the stale mark is kept, so the matrices are read once graphics is
    // available.
    if (view_matrices_stale == 0 || !core::graphics_on) return;
    make_view_window_current();
    // A mark of 2 takes the current GL model-view matrix as it stands; with another non-zero mark
    // it is rebuilt from camera_matrix and the model transform.
    if (view_matrices_stale == 2) {
        glGetDoublev(GL_MODELVIEW_MATRIX, saved_modelview);
    } else {
        // Matrix mode and matrix are both put back afterwards, so a conversion can be made in the
        // middle of drawing without disturbing it.
        GLint mode = GL_MODELVIEW;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(camera_matrix);
        apply_model_transform();
        glGetDoublev(GL_MODELVIEW_MATRIX, saved_modelview);
        glPopMatrix();
        glMatrixMode((GLenum)mode);
    }
    glGetDoublev(GL_PROJECTION_MATRIX, saved_projection);
    glGetIntegerv(GL_VIEWPORT, saved_viewport);
    view_matrices_stale = 0;
}

// A singular matrix has no answer; the result is then the origin.
void project_to_window(Point& out, const Point& model) {
    refresh_view_matrices();
    if (gluProject(model.x, model.y, model.z, saved_modelview, saved_projection, saved_viewport, &out.x,
                   &out.y, &out.z) != GL_TRUE)
        out = Point{};
}

void unproject_from_window(Point& out, const Point& window) {
    refresh_view_matrices();
    if (gluUnProject(window.x, window.y, window.z, saved_modelview, saved_projection, saved_viewport, &out.x,
                     &out.y, &out.z) != GL_TRUE)
        out = Point{};
}

void unproject_camera_point(Point& out, const Point& window) {
    refresh_view_matrices();
    // The model transform is left out here. In a stereo mode both matrices are the identity, so
    // the result is in normalised device coordinates: in a viewport 800 wide starting at 0, window
    // x 600 gives 2 * 600 / 800 - 1 = 0.5.
    const bool stereo = any_stereo_mode();
    const double* modelview = stereo ? identity_matrix : camera_matrix;
    const double* projection = stereo ? identity_matrix : saved_projection;
    if (gluUnProject(window.x, window.y, window.z, modelview, projection, saved_viewport, &out.x, &out.y,
                     &out.z) != GL_TRUE)
        out = Point{};
}

// ---------------------------------------------------------------------------
// Camera flight

bool path_flight_frame(const std::vector<Point> paths[3], double s, Point& eye, Point& centre, Point& up) {
    Point at[3];
    for (int k = 0; k < 3; k++) {
        const int n = (int)paths[k].size();
        // An empty path ends the function before eye, centre or up is written.
        if (n == 0) return false;
        // Each path is a closed loop with its own bead count. With 10 points, s = 0.25 gives m =
        // 2.5, halfway from point 2 to point 3, and s = 0.95 lies halfway from point 9 back to
        // point 0.
        const double m = s * n;
        const double whole = std::floor(m);
        // The remainder is taken twice because it is negative for a negative s: -1 with n = 10
        // becomes 9.
        const int i = ((int)whole % n + n) % n, j = (i + 1) % n;
        point_lerp(at[k], paths[k][(size_t)i], paths[k][(size_t)j], m - whole);
    }
    eye = at[0];
    centre = at[1];
    // The third path holds positions, not directions, so the up vector is its point relative to
    // the centre.
    point_subtract(up, at[2], centre);
    return true;
}

void follow_flight_frame(const Point& centroid, const Point& diagonal, Point& eye, Point& centre, Point& up) {
    Point away = centroid;
    point_unit(away, centroid);  // a centroid at the origin leaves the eye there
    // The eye moves outwards along the line from the origin through the centroid. For centroid (2,
    // 0, 0) and a diagonal of length 4 it stands at (8, 0, 0) and looks at (7, 0, 0), back towards
    // the component.
    point_scale(away, away, 1.5 * point_length(diagonal));
    point_add(eye, centroid, away);
    Point direction;
    point_negate(direction, eye);
    point_unit(direction, direction);
    point_add(centre, eye, direction);
    up = z_axis;
}

void fly_view_step() {
    if (core::graphics_on) make_view_window_current();
    prm::vscale = 1;
    double s = 0;
    if (fly_period > 0) {
        const double t = program_clock_now() - fly_start_time;
        // The phase within the current round: with period 10.2 and t = 25.5, two whole rounds are
        // removed and 5.1 / 10.2 = 0.5 remains. Rounding can bring the quotient up to 1, which
        // counts as the start.
        s = (t - std::floor(t / fly_period) * fly_period) / fly_period;
        if (s >= 1) s = 0;
    }
    Point eye, centre, up;
    switch (fly_method) {
        case 2: {
            const int c = followed_component;
            // A component index that no longer exists leaves the camera where it is.
            if (c < 0 || c >= model::component_count) return;
            Point centroid, hi, lo, diagonal;
            compute_component_centroid(centroid, c);
            component_bounding_box(c, hi, lo);
            point_subtract(diagonal, hi, lo);
            follow_flight_frame(centroid, diagonal, eye, centre, up);
            break;
        }
        case 3:
            if (!path_flight_frame(flight_paths, s, eye, centre, up)) return;
            break;
        default:
            // no warping link can be installed yet: the camera stays
            return;
    }
    if (any_stereo_mode()) {
        // the stereo camera takes the eye from here
        prm::vscale = prm::aastereo;
        // The eye is scaled by the same factor as the model, while the viewing direction is passed
        // as the plain difference.
        set_stereo_eye_frame(Point{eye.x * prm::vscale, eye.y * prm::vscale, eye.z * prm::vscale},
                             Point{centre.x - eye.x, centre.y - eye.y, centre.z - eye.z}, up);
        return;
    }
    // Method 2 writes straight into the current GL matrix and leaves camera_matrix alone; method 1
    // goes through place_camera_checked, which tests the up vector and marks the saved matrices
    // stale.
    if (look_method == 2) {
        if (!core::graphics_on) return;
        glLoadIdentity();
        gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
    } else if (look_method == 1) {
        if (core::graphics_on) place_camera_checked(eye, centre, up);
    } else {
        report_formatted_int("unknown flying method `%d'", look_method);
    }
}

void prepare_path_flight() {
    // Components 0, 1 and 2 supply the eye, the centre and the up points; with another count the
    // old paths and method stay.
    if (model::component_count != 3) {
        report_message("!must have 3 components in current link");
        return;
    }
    for (int c = 0; c < 3; c++) {
        const Component& k = model::component_table[c];
        // The positions are copied, so the flight keeps its course when the beads move later;
        // clearing first lets a repeated call replace the old course.
        flight_paths[c].clear();
        for (int b = k.first_bead; b <= k.last_bead; b++) flight_paths[c].push_back(model::bead_positions[b]);
    }
    fly_method = 3;
}

void reset_fly_method() { fly_method = 1; }
