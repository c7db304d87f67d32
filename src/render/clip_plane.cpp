/*
 * Maintains one clipping plane, given by a point and a normal in model coordinates, and derives
 * from them the equation for OpenGL and a frame for drawing the plane's grid. The command edits
 * point or normal and then rebuilds both derived values. With the mouse, passive motion first
 * decides whether the pointer is near the clip point; only then does a press start a drag, which
 * either moves the point or turns the frame through a small trackball. Other mouse events are
 * passed on to the view's own handlers.
 */
#include "render/clip_plane.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/utility_sphere.h"
#include "render/view.h"

using namespace render;

namespace render {
Point clip_plane_point{0, 0, 0};
Point clip_plane_normal{0, 0, 1};
double clip_plane_equation[4] = {0, 0, 1, 0};
int clip_plane_on = 0;
int clip_plane_hover = 0;
// Column-major, without translation: the columns are two axes in the plane and then the normal.
// The identity therefore fits the starting normal (0, 0, 1).
Matrix4 clip_plane_frame{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// 0 while nothing is dragged, 1 while the plane is being turned, 2 while its point is being moved.
int clip_plane_drag_kind = 0;

// Where mouse events go that do not concern the plane; they are dropped while these are null.
void (*clip_plane_view_mouse)(int, int, int, int) = nullptr;
void (*clip_plane_view_motion)(int, int) = nullptr;
// GLUT reports modifier keys only during an input callback, so this may be called only from one,
// as clip_plane_mouse does.
bool (*clip_plane_shift_held)() = [] { return (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0; };
void (*clip_plane_grid_drawer)(unsigned int, unsigned int, int, int, double) = nullptr;
}  // namespace render

// The press of the drag in progress: the clip point's window position, the pointer,
// the drag matrix (view rotation x plane frame) and the view rotation transposed.
static Point press_window_point;
static int press_x = 0, press_y = 0;
static Matrix4 drag_matrix;
static Matrix4 press_view_transposed;

// ---------------------------------------------------------------------------
// Matrices

// a x b, column-major.
static Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 c;
    matrix4_multiply(c, a, b);
    return c;
}

static Matrix4 transposed(const Matrix4& a) {
    Matrix4 t;
    matrix4_transpose(t.data(), a.data());
    return t;
}

static int view_height() {
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    return height;
}

static void post_view_redisplay_request() {
    prm::dirty = 1;
    request_window_redisplay(kViewWindow);
}

// ---------------------------------------------------------------------------
// The plane

void update_clip_plane_frame() {
    // y is a unit vector perpendicular to the normal, and x = y x n needs no scaling as long as
    // the normal has length 1. The order of the cross product makes the frame right-handed: n =
    // (0, 0, 1) with y = (0, 1, 0) gives x = (1, 0, 0).
    Point y, x;
    point_perpendicular(y, clip_plane_normal);
    point_unit(y, y);
    point_cross(x, y, clip_plane_normal);
    const Point& n = clip_plane_normal;
    clip_plane_frame = Matrix4{{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, n.x, n.y, n.z, 0, 0, 0, 0, 1}};
}

void set_clip_plane() {
    const Point& n = clip_plane_normal;
    clip_plane_equation[0] = n.x;
    clip_plane_equation[1] = n.y;
    clip_plane_equation[2] = n.z;
    // Puts the point on the plane, where the equation is 0; OpenGL keeps the side where it is not
    // negative. Point (0, 0, 2) with normal (0, 0, 1) gives -2, so z = 3 stays (value 1) and z = 1
    // is cut (value -1).
    clip_plane_equation[3] = -point_dot(clip_plane_point, n);
    if (!core::graphics_on) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // glClipPlane converts the equation with the model-view matrix current at the call, so the
    // model transform has to be in place for an equation in model coordinates. A later change of
    // that matrix does not move the stored plane.
    apply_model_transform();
    glClipPlane(GL_CLIP_PLANE0, clip_plane_equation);
    glPopMatrix();
}

void draw_clip_plane_outline() {
    if (!core::graphics_on) return;
    // The grid and sphere lie in the plane itself, so clipping is suspended while they are drawn.
    if (clip_plane_on) glDisable(GL_CLIP_PLANE0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(clip_plane_point.x, clip_plane_point.y, clip_plane_point.z);
    glMultMatrixd(clip_plane_frame.data());
    if (clip_plane_grid_drawer)
        clip_plane_grid_drawer(clip_plane_hover ? 0x00ffaa66u : 0x00aa7733u, 0, 19, 0, prm::grsize);
    // The sphere marks the clip point that can be grabbed and is left out during a drag.
    if (clip_plane_drag_kind == 0) draw_cheapo_sphere();
    glPopMatrix();
    if (clip_plane_on) glEnable(GL_CLIP_PLANE0);
}

// ---------------------------------------------------------------------------
// The matrix trackball

static struct {
    // Centre in mouse pixels (y downwards) and the factor from pixels to sphere units. released
    // starts at 1 and target at null, so motion before the first press does nothing.
    double cx = 0, cy = 0, scale = 1;
    Point previous;
    int released = 1;
    double* target = nullptr;
} trackball;

// The point of the virtual sphere under window point (x, y).
static Point sphere_point(int x, int y) {
    // y is flipped so that v points upwards. Beyond the sphere's edge the depth stays 0 instead of
    // the root going negative. With scale 1/400, a pointer 100 pixels right of the centre gives u
    // = 0.25 and a depth of about 0.97.
    const double u = (x - trackball.cx) * trackball.scale, v = (trackball.cy - y) * trackball.scale;
    return Point{u, v, std::sqrt(1 - std::min(1.0, u * u + v * v))};
}

void begin_matrix_trackball(int cx, int cy, double* matrix, int state, int x, int y) {
    trackball.released = state;
    // state is GLUT's button state, 0 for a press. A release only stops the drag and keeps the
    // last target.
    if (state) return;
    // Only the pointer is kept, and each drag step writes through it, so the matrix must outlive
    // the drag.
    trackball.target = matrix;
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    if (core::split_stereo_on) width /= 2;
    // The sphere's radius is the shorter side of the window, or of one half of it in split stereo;
    // the max avoids a division by zero.
    trackball.scale = 1.0 / std::max(1, std::min(height, width));
    trackball.cx = cx;
    trackball.cy = cy;
    trackball.previous = sphere_point(x, y);
}

void drag_matrix_trackball(int x, int y) {
    if (trackball.released || !trackball.target) return;
    const Point a = trackball.previous, b = sphere_point(x, y);
    Point axis;
    point_cross(axis, a, b);
    // For unit vectors the cross product's length is the sine of the angle between them. Points
    // beyond the sphere's edge are longer than 1, so the value is capped to keep asin defined.
    double theta = std::asin(std::min(1.0, point_length(axis)));
    if (point_dot(a, b) < 0) theta = M_PI / 2 + theta;
    const double degrees = theta * 57.29577951308232 * prm::tbgain * 3;
    // the rotation as GL builds it, in single precision; a zero axis turns nothing
    Matrix4 r{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    const float length = (float)point_length(axis);
    // Without pointer movement the axis is zero; r then stays the identity and the division is
    // avoided.
    if (length > 0) {
        const float ux = (float)axis.x / length, uy = (float)axis.y / length, uz = (float)axis.z / length;
        const float radians = (float)(degrees * M_PI / 180), c = std::cos(radians), s = std::sin(radians);
        const float t = 1 - c;
        const float rows[3][3] = {{t * ux * ux + c, t * ux * uy - s * uz, t * ux * uz + s * uy},
                                  {t * ux * uy + s * uz, t * uy * uy + c, t * uy * uz - s * ux},
                                  {t * ux * uz - s * uy, t * uy * uz + s * ux, t * uz * uz + c}};
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 3; col++) r[4 * col + row] = rows[row][col];
    }
    Matrix4 target;
    std::copy(trackball.target, trackball.target + 16, target.m);
    // Multiplying from the left turns the target about the fixed axes of the window, not about its
    // own.
    const Matrix4 turned = multiply(r, target);
    std::copy(turned.m, turned.m + 16, trackball.target);
    // Each step turns only by the movement since the previous one, and the target accumulates the
    // turns.
    trackball.previous = b;
    post_view_redisplay_request();
}

// ---------------------------------------------------------------------------
// Mouse handling

void clip_plane_passive_motion(int x, int y) {
    if (!clip_plane_on) return;
    Point window, pointer;
    project_to_window(window, clip_plane_point);
    // The pointer has no depth of its own, so it borrows the clip point's. The distance is then
    // measured in model units, and hovering means closer than 1.
    unproject_from_window(pointer, Point{(double)x, (double)(view_height() - y), window.z});
    const int hover = point_distance(pointer, clip_plane_point) < 1 ? 1 : 0;
    // Redraws only when the hover state flips, since that changes the grid's colour.
    if (hover != clip_plane_hover) post_view_redisplay_request();
    clip_plane_hover = hover;
}

void clip_plane_mouse(int button, int state, int x, int y) {
    // GLUT sends no passive motion while a button is down, so the hover state found before the
    // press holds for the whole drag.
    if (!clip_plane_hover || !clip_plane_on) {
        if (clip_plane_view_mouse) clip_plane_view_mouse(button, state, x, y);
        return;
    }
    if (state == GLUT_UP) {
        clip_plane_drag_kind = 0;
        return;
    }
    // The left button alone turns the plane; shift or another button moves its point.
    clip_plane_drag_kind = button != GLUT_LEFT_BUTTON || clip_plane_shift_held() ? 2 : 1;
    project_to_window(press_window_point, clip_plane_point);
    // The plane's frame as seen in the window, so that the trackball can turn it about window
    // axes. The transpose taken here is the inverse of the view rotation and lets
    // clip_plane_motion get back to model axes.
    drag_matrix = multiply(view_rotation_matrix, clip_plane_frame);
    press_view_transposed = transposed(view_rotation_matrix);
    if (clip_plane_drag_kind == 2) {
        press_x = x;
        press_y = y;
    } else {
        // The trackball is centred on the clip point, with its window y turned into mouse y: at
        // height 400, window y 300 becomes 100.
        begin_matrix_trackball((int)std::lround(press_window_point.x),
                               view_height() - (int)std::lround(press_window_point.y), drag_matrix.data(),
                               state, x, y);
    }
}

void clip_plane_motion(int x, int y) {
    if (!clip_plane_hover || clip_plane_drag_kind == 0) {
        if (clip_plane_view_motion) clip_plane_view_motion(x, y);
        return;
    }
    if (clip_plane_drag_kind == 2) {
        // The offset counts from the press, not from the last motion, so the point does not jump
        // to the pointer and rounding does not build up. Moving the mouse from y 200 to 180 raises
        // the point by 20 pixels; the depth stays that of the press.
        const Point window{press_window_point.x + (x - press_x), press_window_point.y + (press_y - y),
                           press_window_point.z};
        unproject_from_window(clip_plane_point, window);
        set_clip_plane();
        post_view_redisplay_request();
        return;
    }
    drag_matrix_trackball(x, y);
    // Undoes the view rotation contained in drag_matrix; without any turn this yields the frame as
    // it was at the press.
    clip_plane_frame = multiply(press_view_transposed, drag_matrix);
    // The third column is the normal. The frame is kept as turned, because update_clip_plane_frame
    // would choose new axes within the plane and could make the grid jump.
    clip_plane_normal = Point{clip_plane_frame[8], clip_plane_frame[9], clip_plane_frame[10]};
    set_clip_plane();
}

// ---------------------------------------------------------------------------
// The command

static void install_clip_plane_callbacks() {
    if (!make_window_current(kViewWindow)) return;
    glutPassiveMotionFunc(clip_plane_passive_motion);
    glutMouseFunc(clip_plane_mouse);
    glutMotionFunc(clip_plane_motion);
}

static COMMAND_HANDLER(clipplane_command) {
    if (!core::graphics_on) return;
    // glClipPlane and the GLUT callback calls act on the current window, so the view window has to
    // be chosen before set_clip_plane runs.
    make_window_current(kViewWindow);
    if (nargs < 1) {
        const Point& p = clip_plane_point;
        const Point& n = clip_plane_normal;
        print_printf("clipplane point %f %f %f\n", p.x, p.y, p.z);
        print_printf("clipplane normal  %f %f %f\n", n.x, n.y, n.z);
        return;
    }
    enum { kReset, kFlip, kNormal, kRandom, kPoint, kToggle, kOn, kOff };
    // The position in this list is the enum's value, so both must keep the same order. A word that
    // matches none reaches the default case, which returns before anything is updated.
    int option =
        match_option(words[1], {"reset", "flip", "normal", "random", "point", "toggle", "on", "off"});
    // missing coordinates count as 0
    const Point given{nargs >= 2 ? doubles[1] : 0, nargs >= 3 ? doubles[2] : 0, nargs >= 4 ? doubles[3] : 0};
    // Resolved before the switch, so toggling runs the full on or off case, callbacks included.
    if (option == kToggle) option = clip_plane_on ? kOff : kOn;
    switch (option) {
        case kReset:
            clip_plane_point = Point{0, 0, 0};
            clip_plane_normal = Point{0, 0, 1};
            break;
        // The plane stays where it is and the other side is kept: the equation (0, 0, 1, -2)
        // becomes (0, 0, -1, 2).
        case kFlip: point_negate_in_place(clip_plane_normal); break;
        case kNormal:
            clip_plane_normal = given;
            point_unit(clip_plane_normal, clip_plane_normal);
            break;
        case kRandom: point_random_unit(clip_plane_normal); break;
        case kPoint: clip_plane_point = given; break;
        case kOn:
            clip_plane_on = 1;
            install_clip_plane_callbacks();
            break;
        case kOff:
            clip_plane_on = 0;
            // The press and motion handlers stay installed; with clip_plane_on at 0,
            // clip_plane_mouse hands presses to the view.
            if (make_window_current(kViewWindow)) glutPassiveMotionFunc(nullptr);
            break;
        default: report_formatted("!unknown option `%s'", words[1]); return;
    }
    set_clip_plane();
    post_view_redisplay_request();
    update_clip_plane_frame();
}

void register_clip_plane_commands() { register_command("clipplane,clip", clipplane_command); }

// Clears only the switch; point, normal and callbacks remain.
void reset_clip_plane_switch() { clip_plane_on = 0; }
