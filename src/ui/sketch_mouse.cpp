/*
 * Turns mouse presses, drags and releases in the view window into pen strokes or into drags of the
 * view or the link. A press settles which kind of drag runs and saves its starting values in the
 * shared `sketch` state; each motion event then works from those saved values, and the release
 * clears the flags. Beads go in through a function pointer, whose returned over flag is kept for
 * the next bead of the stroke.
 */
#include "ui/sketch_mouse.h"

#include <GL/freeglut.h>

#include <cmath>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/view.h"
#include "ui/panel.h"
#include "ui/platform.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
int (*sketch_bead_adder)(int over, int x, int y) = nullptr;
bool (*sketch_plane_point)(int x, int y, double depth, Point& out) = nullptr;
int sketch_threshold = 42;
}  // namespace ui

namespace {

struct {
    bool pan = false, zoom = false, move = false, scale = false;
    Point start;                      // the press point on the plane z = 0
    double press_x = 0, press_y = 0;  // pixels
    double trx = 0, try_ = 0, vscale = 1;
    bool pen_down = false;
    int last_x = 0, last_y = 0;  // the last placement point
    int over = 0;
    bool text_drag = false;
} sketch;

Point plane_point(int x, int y) {
    // Starts at the origin, so with no function set every point is the same and a pan or move
    // shifts nothing.
    Point p{0, 0, 0};
    if (sketch_plane_point) sketch_plane_point(x, y, 0.0, p);
    return p;
}

// Move and scale drags recompute from this copy at each motion event, so the scratch vectors must
// stay untouched until the release.
void save_bead_positions() {
    for (int i = 0; i < model::bead_count; i++) model::bead_scratch_vectors[i] = model::bead_positions[i];
}

// The modifier drags start on a press; true when one did.
bool start_modifier_drag(int x, int y) {
    // Compared for equality, not bit by bit: Shift alone matches no case and falls through to the
    // pen, where it swaps over and under.
    const int m = platform_modifiers();
    if (m == kModifierControl) {
        sketch.pan = true;
    } else if (m == kModifierAlt) {
        sketch.zoom = true;
    } else if (m == (kModifierShift | kModifierControl)) {
        sketch.move = true;
    } else if (m == (kModifierShift | kModifierAlt)) {
        sketch.scale = true;
    } else {
        return false;
    }
    if (sketch.pan || sketch.zoom || sketch.move) sketch.start = plane_point(x, y);
    sketch.trx = prm::trx, sketch.try_ = prm::try_, sketch.vscale = prm::vscale;
    sketch.press_x = x, sketch.press_y = y;
    if (sketch.move || sketch.scale) save_bead_positions();
    return true;
}

}  // namespace

void sketch_mouse(int button, int state, int x, int y) {
    if (state == GLUT_DOWN && start_modifier_drag(x, y)) return;
    x = fold_stereo_x(x);
    if (view_txt_click && view_txt_click(button, state, x, y)) {
        sketch.text_drag = state == GLUT_DOWN;
        return;
    }
    sketch.text_drag = false;
    mark_view_matrices_stale();
    if (state != GLUT_DOWN) {
        sketch.pen_down = false;
        // Pan and zoom change values that sliders of the control panel show, so the panel is
        // redrawn once the drag ends.
        if (sketch.pan || sketch.zoom) redraw_control_panel();
        sketch.pan = sketch.zoom = sketch.move = sketch.scale = false;
        return;
    }
    sketch.last_x = x, sketch.last_y = y;
    sketch.pen_down = true;
    // Left starts under and other buttons over; Shift inverts either.
    sketch.over = button == GLUT_LEFT_BUTTON ? 0 : 1;
    if (platform_modifiers() & kModifierShift) sketch.over = !sketch.over;
    // a short note, once the sound devices have their command
    if (is_registered_command("play")) execute_command_string(sketch.over ? "play 88" : "play 66");
    if (sketch_bead_adder) sketch.over = sketch_bead_adder(sketch.over, x, y);
}

void sketch_motion(int x, int y) {
    if (sketch.pan || sketch.zoom || sketch.move) {
        const Point p = plane_point(x, y), s = sketch.start;
        if (sketch.pan) {
            // The shift is in model units and the translation in scaled ones: 3 units at vscale 2
            // add 6 to trx.
            prm::trx = (p.x - s.x) * prm::vscale + sketch.trx;
            prm::try_ = (p.y - s.y) * prm::vscale + sketch.try_;
        } else if (sketch.zoom) {
            // 300 pixels to the right double the scale, 300 to the left halve it.
            prm::vscale = sketch.vscale * std::pow(2.0, (x - sketch.press_x) / 300.0);
            // the press point stays where it was
            prm::trx = s.x * (sketch.vscale - prm::vscale) + sketch.trx;
            // Keeps s * vscale + translation constant: with s.y 2, scale going from 1 to 2 and
            // try_ from 0 to -2, both give 2.
            prm::try_ = s.y * (sketch.vscale - prm::vscale) + sketch.try_;
        } else {
            for (int i = 0; i < model::bead_count; i++) {
                model::bead_positions[i].x = model::bead_scratch_vectors[i].x + p.x - s.x;
                model::bead_positions[i].y = model::bead_scratch_vectors[i].y + p.y - s.y;
            }
        }
        post_view_redisplay();
        return;
    }
    if (sketch.scale) {
        // Far gentler than the zoom: 300 pixels stretch by 5 percent. Window y grows downward, so
        // fy takes the difference reversed and an upward drag enlarges; z keeps its value.
        const double fx = std::pow(1.05, (x - sketch.press_x) / 300.0);
        const double fy = std::pow(1.05, (sketch.press_y - y) / 300.0);
        for (int i = 0; i < model::bead_count; i++) {
            model::bead_positions[i].x = model::bead_scratch_vectors[i].x * fx;
            model::bead_positions[i].y = model::bead_scratch_vectors[i].y * fy;
        }
        post_view_redisplay();
        return;
    }
    if (sketch.text_drag) {
        if (view_txt_drag) view_txt_drag(x, y);
        return;
    }
    if (!sketch.pen_down) return;
    // Distance counts from the last placement, so slow small steps add up. At threshold 42 an
    // offset of (30, 30), about 42.4, places a bead and (40, 10), about 41.2, does not.
    if (std::hypot(x - sketch.last_x, y - sketch.last_y) < sketch_threshold) return;
    sketch.last_x = x, sketch.last_y = y;
    if (sketch_bead_adder) sketch.over = sketch_bead_adder(sketch.over, x, y);
}
