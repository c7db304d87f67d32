/*
 * Draws the control panel over the scene in the view window and turns mouse events there into
 * panel actions. An offset in window pixels and a scale place the panel, and the same two numbers
 * convert pointer positions back to panel units. A press records its starting state and picks an
 * action; drags work from that record until a release ends the action. Changes to the offset or
 * scale post a redisplay of the view window.
 */
#include "ui/panel_in_view_window.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "ui/panel.h"
#include "ui/platform.h"
#include "ui/txt_objects.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
double panel_view_offset[2] = {0, 0};
double panel_view_scale = 2.0;
int panel_view_action = kPanelViewNoAction;
PanelViewPress panel_view_press;
int panel_view_drawn_once = 0;
std::string split_stereo_panel_script = "cpanel_split_stereo.pxs";
void (*panel_view_gl)(double offset_x, double offset_y, double scale, double width, double height) = nullptr;
}  // namespace ui

namespace {

// A window without a usable projection width counts as 160 units wide; the height has no such
// fallback.
void panel_extent(double& width, double& height) {
    const WindowRecord& w = window_table[kPanelWindow];
    width = w.ortho_max_x - w.ortho_min_x > 0 ? w.ortho_max_x - w.ortho_min_x : 160;
    height = w.ortho_max_y - w.ortho_min_y;
}

void redraw_view() { post_window_redisplay(kViewWindow); }

// The backdrop and the objects, in the overlay's window-pixel projection.
void draw_with_gl(double offset_x, double offset_y, double scale, double width, double height) {
    glPushMatrix();
    glTranslated(offset_x, offset_y, 0.4);
    glScaled(scale, scale, -0.3);
    glColor4d(0, 0, 0.25, 0.6);
    glBegin(GL_QUADS);
    glVertex3d(0, 0, -0.1);
    glVertex3d(width, 0, -0.1);
    glVertex3d(width, height, -0.1);
    glVertex3d(0, height, -0.1);
    glEnd();
    draw_panel_objects_in_view_mode();
    glPopMatrix();
}

}  // namespace

void draw_panel_in_view_window(bool own_projection) {
    double W, H;
    panel_extent(W, H);
    // These steps run at the first call, even if the platform is not ready and the drawing itself
    // is then skipped.
    if (!panel_view_drawn_once) {
        panel_view_drawn_once = 1;
        set_panel_pixel_size(W * panel_view_scale, H * panel_view_scale);
        if (core::split_stereo_on) {
            const std::string line = "tfunc .1 \"<" + split_stereo_panel_script + "\"";
            execute_command_string(line.c_str());
        }
    }
    // An installed panel_view_gl also bypasses the platform test below, which matters just for the
    // GL drawing.
    void (*draw)(double, double, double, double, double) = panel_view_gl ? panel_view_gl : draw_with_gl;
    if (!panel_view_gl && !platform_ready()) return;
    const WindowRecord& view = window_table[kViewWindow];
    if (own_projection) txt_graphics.begin(view.width, view.height);
    draw(panel_view_offset[0], panel_view_offset[1], panel_view_scale, W, H);
    if (own_projection) txt_graphics.end();
}

bool press_panel_in_view_window(int button, int state, int x, int y) {
    double W, H;
    panel_extent(W, H);
    const int view_height = window_table[kViewWindow].height;
    const double px = (x - panel_view_offset[0]) / panel_view_scale;
    // Pointer y runs down from the top and panel y runs up, hence the flip: in a view 600 high,
    // with offset 20 and scale 2, y = 500 gives (600 - 500 - 20) / 2 = 40.
    const double py = (view_height - y - panel_view_offset[1]) / panel_view_scale;
    // a release ends what the press started, wherever the pointer is
    if (state == 1 && panel_view_action != kPanelViewNoAction) {
        // The object hears of the release only if it took the press; after a move or zoom it must
        // not.
        if (panel_view_action == kPanelViewObject) press_panel_object_at(button, 1, px, py);
        panel_view_action = kPanelViewNoAction;
        prm::dirty = 1;
        redraw_view();
        return true;
    }
    if (px < 0 || px > W || py < 0 || py > H) return false;
    // A release over the panel with no action under way is still taken, so it does not reach the
    // scene behind.
    if (state == 1) return true;
    panel_view_press = {panel_view_scale, {panel_view_offset[0], panel_view_offset[1]}, {px, py}, x, y};
    switch (button) {
        case 0:
            panel_view_action = press_panel_object_at(0, 0, px, py) ? kPanelViewObject : kPanelViewMove;
            break;
        case 1: panel_view_action = kPanelViewMove; break;
        case 2: panel_view_action = kPanelViewZoom; break;
        // Other buttons start no action, but the press counts as taken.
        default: break;
    }
    redraw_view();
    return true;
}

void drag_panel_in_view_window(int x, int y) {
    const PanelViewPress& p = panel_view_press;
    switch (panel_view_action) {
        case kPanelViewObject: {
            const int view_height = window_table[kViewWindow].height;
            drag_panel_object_at((x - panel_view_offset[0]) / panel_view_scale,
                                 (view_height - y - panel_view_offset[1]) / panel_view_scale);
            break;
        }
        case kPanelViewMove:
            // Measured from the press, not from the previous motion, so steps do not add up
            // errors. The y difference is reversed because the offset runs upward.
            panel_view_offset[0] = x - p.x + p.offset[0];
            panel_view_offset[1] = p.y - y + p.offset[1];
            break;
        case kPanelViewZoom: {
            // 300 pixels to the right doubles the scale and 300 to the left halves it.
            panel_view_scale = p.scale * std::pow(2.0, (x - p.x) / 300.0);
            // Keeps the pressed point in place: with point 50, offset 10 and scale going from 2 to
            // 4, the offset becomes 50 * (2 - 4) + 10 = -90, and 50 * 4 - 90 is 110, just as 50 *
            // 2 + 10 was.
            panel_view_offset[0] = p.point[0] * (p.scale - panel_view_scale) + p.offset[0];
            panel_view_offset[1] = p.point[1] * (p.scale - panel_view_scale) + p.offset[1];
            double W, H;
            panel_extent(W, H);
            set_panel_pixel_size(W * panel_view_scale, H * panel_view_scale);
            break;
        }
        default: return;
    }
    redraw_view();
}
