/*
 * Turns mouse presses and motion over the view window into changes of zoom, translation and
 * rotation. A press settles who owns the drag and which kind it is, and records the values it
 * starts from; view_motion then sends later motion to that owner. Zoom, translation and
 * constrained rotation are recomputed from the press values at each motion, so rounding does not
 * build up and returning to the press pixel restores the start. The drag functions therefore need
 * their begin function to have run first.
 */
#include "ui/view_navigation.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/utilities.h"
#include "physics/force_inputs.h"
#include "render/clip_plane.h"
#include "render/display_options.h"
#include "render/drawing_state.h"
#include "render/frame.h"
#include "render/view.h"
#include "ui/bead_drag.h"
#include "ui/line_editor.h"
#include "ui/panel.h"
#include "ui/platform.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
unsigned char trackmouse_on = 1, trackmouse_rotate = 1, trackmouse_translate = 1, trackmouse_scale = 1;
// Starts as 4, no drag, so motion that arrives before a press changes nothing.
int view_drag_kind = 4;
int trackball_constraint_mode = 0;
Point trackball_constraint_axis{1, 0, 0};
int trackball_constraint_key_held = 0;
int view_mouse_button_down = -1;

bool (*view_txt_click)(int button, int state, int x, int y) = nullptr;
void (*view_txt_drag)(int x, int y) = nullptr;
bool (*view_lua_mouse)(int x, int y, int button, int state) = nullptr;
void (*view_lua_motion)(int x, int y) = nullptr;
void (*store_view_in_navigation_history)() = nullptr;
}  // namespace ui

namespace {

// These differ from the kind argument of start_view_drag_by_kind, where 2 starts a zoom and 1 a
// translation.
constexpr int kDragRotate = 0, kDragZoom = 1, kDragTranslate = 2, kDragNone = 4;

// Borrowed pointers that the drags read at the press and write during motion, so whatever they
// point to must outlive the drag.
double* zoom_target = &prm::vscale;
double* x_target = &prm::trx;
double* y_target = &prm::try_;

// The press record.
struct {
    // The start values stay fixed for the whole drag; the last values only tell whether a motion
    // changed anything and needs a redisplay.
    int x = 0, y = 0;
    double start_zoom = 1, last_zoom = 1;
    double start_x = 0, start_y = 0, last_x = 0, last_y = 0;
} press;

// Who owns the drag that the last press started.
bool txt_owns_drag = false, lua_owns_drag = false;

// The view rotation matrix at the press of a constrained rotation.
Matrix4 saved_rotation;

int view_height() { return window_table[kViewWindow].height; }

// The navigation's own after-step: the clear flag, and the clip plane follows the view.
void after_navigation_step() {
    set_clear_all_next_frame(render::clear_after_navigation);
    if (render::clip_plane_on) set_clip_plane();
}

}  // namespace

int fold_stereo_x(int x) {
    const int half = window_table[kViewWindow].viewport_width;
    // With a half width of 800, x = 1000 becomes 200, while x = 800 stays as it is. A width of
    // zero leaves x alone.
    if (core::split_stereo_on && half > 0 && x > half) x -= half;
    return x;
}

void set_view_mouse_targets(double* zoom, double* x, double* y) {
    // Each null restores the default of that one target, so three nulls undo an earlier
    // redirection.
    zoom_target = zoom ? zoom : &prm::vscale;
    x_target = x ? x : &prm::trx;
    y_target = y ? y : &prm::try_;
}

void enable_all_view_mouse_operations() {
    trackmouse_on = trackmouse_rotate = trackmouse_translate = trackmouse_scale = 1;
}

void set_trackball_constraint(int mode, int axis) {
    trackball_constraint_mode = mode;
    // An axis outside 0 to 2 gives the zero vector, which is no rotation axis.
    trackball_constraint_axis = Point{axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
}

void begin_view_drag(int x, int y) {
    press.start_zoom = press.last_zoom = *zoom_target;
    press.start_x = press.last_x = *x_target;
    press.start_y = press.last_y = *y_target;
    press.x = x;
    press.y = y;
}

// ---------------------------------------------------------------------------
// Zoom and translation

// Told after each zoom change (the shared-memory child writes the page's values).
static void (*zoom_change_listener)() = nullptr;
void set_zoom_change_listener(void (*listener)()) { zoom_change_listener = listener; }

void drag_view_zoom(int x) {
    if (view_drag_kind != kDragZoom) return;
    // The zoom doubles for every 300 pixels to the right and halves for 300 to the left: from 1.5,
    // a drag of +300 gives 3 and one of -300 gives 0.75.
    const double z = press.start_zoom * std::pow(2.0, (x - press.x) / 300.0);
    *zoom_target = z;
    if (z != press.last_zoom) {
        // the translation scales with the zoom: the scene keeps its place about the centre
        const double ratio = press.start_zoom != 0 ? z / press.start_zoom : 1.0;
        *x_target = ratio * press.start_x;
        *y_target = ratio * press.start_y;
        post_view_redisplay();
        press.last_zoom = z;
        mark_view_matrices_stale();
        redraw_control_panel();  // its sliders show vscale
        // Runs last, when the zoom and both translations already hold their new values.
        if (zoom_change_listener) zoom_change_listener();
    }
    after_navigation_step();
}

// One pixel moves the target by 0.01, so 100 pixels to the right add 1 to the x value at the
// press.
void drag_view_translate(int x, int y) {
    *x_target = press.start_x + (x - press.x) * 0.01;
    *y_target = press.start_y + (press.y - y) * 0.01;  // window y grows downwards
    if (*x_target != press.last_x || *y_target != press.last_y) {
        post_view_redisplay();
        press.last_x = *x_target;
        press.last_y = *y_target;
        mark_view_matrices_stale();
    }
    after_navigation_step();
}

// ---------------------------------------------------------------------------
// Rotation

// The free trackball is the matrix trackball on the view rotation, centred in the
// viewport.
void begin_view_trackball(int state, int x, int y) {
    const WindowRecord& v = window_table[kViewWindow];
    // The trackball is handed the storage of the view rotation matrix itself, not a copy.
    begin_matrix_trackball(v.viewport_width / 2, v.viewport_height / 2, render::view_rotation_matrix.data(),
                           state, x, y);
}

void drag_view_trackball(int x, int y) {
    drag_matrix_trackball(x, y);
    mark_view_matrices_stale();
    after_navigation_step();
}

void begin_constrained_rotation(int state, int x) {
    // Only a press (state 0) records a start; a release must not overwrite the saved matrix.
    if (state) return;
    platform_set_cursor(drag_cursor_shape);
    post_view_redisplay();
    saved_rotation = render::view_rotation_matrix;
    press.x = x;
}

void drag_constrained_rotation(int x) {
    Matrix4 r;
    // Half a degree per pixel: 180 pixels from the press turn the view by 90 degrees. Only
    // horizontal motion counts.
    matrix4_rotation_degrees(r, (x - press.x) * 0.5, trackball_constraint_axis);
    if (trackball_constraint_mode == 1)
        matrix4_multiply(render::view_rotation_matrix, saved_rotation, r);  // about the model's own axis
    else
        matrix4_multiply(render::view_rotation_matrix, r, saved_rotation);  // about the screen axis
    post_view_redisplay();
}

// ---------------------------------------------------------------------------
// The callbacks

// The button the left button acts as under the modifier keys.
static int effective_button(int button) {
    if (button != GLUT_LEFT_BUTTON) return button;
    // Other modifier values leave the left button as it is. The modifiers are read again at the
    // release, which may thus map to another button than its press; view_mouse ends a navigation
    // drag whatever the button.
    switch (platform_modifiers()) {
        case kModifierShift: return GLUT_RIGHT_BUTTON;
        case kModifierControl:
        case kModifierAlt: return GLUT_MIDDLE_BUTTON;
        default: return GLUT_LEFT_BUTTON;
    }
}

void start_view_drag_by_kind(int kind, int state, int x, int y) {
    if (state) {
        set_view_cursor(std::nullopt);
        return;
    }
    switch (kind) {
        case 2:
            view_drag_kind = kDragZoom;
            platform_set_cursor(drag_cursor_shape);
            begin_view_drag(x, y);
            break;
        case 1:
            view_drag_kind = kDragTranslate;
            begin_view_drag(x, y);
            break;
        // Every kind other than 1 and 2 rotates.
        default:
            view_drag_kind = kDragRotate;
            if (trackball_constraint_mode)
                begin_constrained_rotation(state, x);
            else
                begin_view_trackball(state, x, y);
            break;
    }
}

void view_mouse(int button, int state, int x, int y) {
    if (!trackmouse_on) return;
    x = fold_stereo_x(x);
    button = effective_button(button);
    // Ownership is decided afresh at each event. A text object keeps the motion only after a press
    // it took, not after a release.
    txt_owns_drag = false;
    if (view_txt_click && view_txt_click(button, state, x, y)) {
        txt_owns_drag = state == GLUT_DOWN;
        return;
    }
    lua_owns_drag = false;
    // The y coordinate is flipped here: in a window 600 high, y = 100 from the top is passed as
    // 500.
    if (view_lua_mouse && view_lua_mouse(x, view_height() - y, button, state)) {
        lua_owns_drag = true;
        return;
    }
    view_mouse_button_down = state == GLUT_DOWN ? button : -1;
    end_relax_mouse_drag();
    // Must come before the drag starts, since start_view_drag_by_kind reads the mode to choose
    // between the constrained and the free rotation.
    if (!trackball_constraint_key_held) set_trackball_constraint(0, 0);

    if (state != GLUT_DOWN) {
        set_view_cursor(std::nullopt);
        if (store_view_in_navigation_history) store_view_in_navigation_history();
        view_drag_kind = kDragNone;
        return;
    }
    if (button == GLUT_RIGHT_BUTTON) {
        // Cleared before the switch is tested, so that a press with zooming off leaves no earlier
        // drag for the motion to continue.
        view_drag_kind = kDragNone;
        if (!trackmouse_scale) return;
        start_view_drag_by_kind(2, state, x, y);
    } else if (button == GLUT_MIDDLE_BUTTON) {
        view_drag_kind = kDragNone;
        if (!trackmouse_translate) return;
        start_view_drag_by_kind(1, state, x, y);
    } else if (button == GLUT_LEFT_BUTTON) {
        view_drag_kind = kDragRotate;
        if (!trackmouse_rotate) return;
        start_view_drag_by_kind(0, state, x, y);
    }
}

void forward_view_motion(int x, int y) {
    // Counts as input even when no drag is under way. The switches are tested again below, so
    // turning one off in mid-drag stops that drag at once.
    reset_frames_since_input();
    switch (view_drag_kind) {
        case kDragTranslate:
            if (trackmouse_translate) drag_view_translate(x, y);
            break;
        case kDragZoom:
            if (trackmouse_scale) drag_view_zoom(x);
            break;
        case kDragRotate:
            if (!trackmouse_rotate) break;
            if (trackball_constraint_mode)
                drag_constrained_rotation(x);
            else
                drag_view_trackball(x, y);
            break;
        default: break;
    }
}

void view_motion(int x, int y) {
    if (!trackmouse_on) return;
    x = fold_stereo_x(x);
    // The owner from the press swallows the motion even if its motion slot is null. A bead pull
    // comes next, and the navigation gets only what is left.
    if (txt_owns_drag) {
        if (view_txt_drag) view_txt_drag(x, y);
        return;
    }
    if (lua_owns_drag) {
        if (view_lua_motion) view_lua_motion(x, view_height() - y);
        return;
    }
    if (physics::relax_mouse_drag_active) {
        set_pull_force_from_mouse(x, y);
        return;
    }
    forward_view_motion(x, y);
}

// ---------------------------------------------------------------------------
// trackmouse

static void show_switch(unsigned char* flag, const char* name) { set_or_show_switch(flag, nullptr, 0, name); }

void trackmouse_worker(const char* word, const char* value) {
    if (!word) {
        show_switch(&trackmouse_on, "trackmouse");
        show_switch(&trackmouse_rotate, "rotate");
        show_switch(&trackmouse_translate, "translate");
        show_switch(&trackmouse_scale, "scale");
        return;
    }
    struct Switch {
        const char* word;
        unsigned char* flag;
    };
    const Switch switches[] = {
        {"rotate", &trackmouse_rotate}, {"scale", &trackmouse_scale}, {"translate", &trackmouse_translate}};
    // These words are tried before the reset words, so an abbreviation that fits both "rotate" and
    // "reset" is taken as rotate.
    for (const Switch& s : switches) {
        if (!is_abbreviation_of(word, s.word)) continue;
        // The test of value keeps std::atoi from being given a null pointer.
        if (!set_or_show_switch(s.flag, value, value ? std::atoi(value) : 0, s.word))
            report_formatted("!unknown option `%s'", value);
        return;
    }
    constexpr OptionRow<bool> kResetWords[] = {{"reset", true}, {"init", true}};
    if (match_option_row(word, kResetWords)) {
        enable_all_view_mouse_operations();
        return;
    }
    if (value) {
        report_formatted("!unknown option `%s'", word);
        return;
    }
    // A lone word that matched nothing above is taken as the value of the main switch: for
    // `trackmouse 0` the word is "0" and the number 0.
    if (!set_or_show_switch(&trackmouse_on, word, std::atoi(word), "trackmouse"))
        report_formatted("!unknown option `%s'", word);
}
