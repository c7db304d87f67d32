/*
 * Holds the last values pushed by callers in a ring and draws them over the view as a line or as
 * points, one pixel of width per value. The `plot` command sizes the ring, places and scales the
 * drawing and switches it on; until a size is set, pushed values are dropped. In a frame the
 * overlay function switches to pixel coordinates, calls plot_data, which reads the ring from its
 * oldest value on, and puts the GL state back.
 */
#include "scenery/plots.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "render/frame.h"

using namespace scenery;

namespace scenery {
int plotting_data = 0;
Point plot_origin{25, 25, 0};
double plot_scale = 1;
int plot_points_mode = 0;
}  // namespace scenery

namespace {

std::vector<double> values;
// Counts pushes since the last reset, not stored values, so it goes on growing past the ring's
// size; its remainder by that size is the next slot to write.
long pushed = 0;
int start = 0;

// The view window's width in pixels, from the GL viewport.
int view_width() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return viewport[2];
}

// The overlay: pixel coordinates of the view window, lighting off.
void draw_plot_overlay() {
    if (!plotting_data || !core::graphics_on) return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    plot_data();
    // The pops act on the stack of the current matrix mode, so each mode is selected before its
    // own pop, and the modelview mode is left selected at the end.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// `plot [init | on | off | toggle | numvalues [N] | origin [X Y] | scale [S] | sine |
// lines | points]`; nothing without graphics.
COMMAND_HANDLER(plot_command) {
    if (!core::graphics_on || nargs < 1) return;
    enum { kInit, kOn, kOff, kToggle, kNumvalues, kOrigin, kScale, kSine, kLines, kPoints };
    switch (match_option(words[1], {"init", "on", "off", "toggle", "numvalues", "origin", "scale", "sine",
                                    "lines", "points"})) {
        case kInit: plot_init(); break;
        case kOn: plotting_data = 1; break;
        case kOff: plotting_data = 0; break;
        case kToggle: plotting_data = !plotting_data; break;
        case kNumvalues:
            if (nargs >= 2) {
                int n = ints[1];
                // A size outside 40 to 10000 is replaced by what fits to the right of the origin:
                // a view 800 pixels wide with the origin at x = 25 gives 800 - 30 = 770.
                if (n < 40 || n > 10000) {
                    n = view_width() - static_cast<int>(std::lround(plot_origin.x + 5));
                    if (n < 1) n = 1;
                    print_printf("using `plot numvalues %d'\n", n);
                }
                set_plot_value_count(n);
            }
            print_printf("plotting %d values\n", static_cast<int>(values.size()));
            break;
        case kOrigin:
            if (nargs >= 3) plot_origin = Point{doubles[1], doubles[2], 0};
            print_printf("plot origin is set to (%f, %f)\n", plot_origin.x, plot_origin.y);
            break;
        case kScale:
            if (nargs >= 2) plot_scale = doubles[1];
            print_printf("plot scale is set to %f\n", plot_scale);
            break;
        // The sine lies in -1 to 1, so the test value runs from 0 to 216.
        case kSine: push_plot_value((std::sin(program_clock_seconds() * 9.686577348568528) + 1) * 108); break;
        case kLines: plot_points_mode = 0; break;
        case kPoints: plot_points_mode = 1; break;
        default: report_formatted("!unknown option `%s'", words[1]); return;
    }
    prm::dirty = 1;
}

}  // namespace

const std::vector<double>& plot_values() { return values; }
long plot_pushed_count() { return pushed; }
int plot_start_index() { return start; }

void set_plot_value_count(int n) {
    values.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    pushed = 0;
    start = 0;
}

void push_plot_value(double v) {
    if (values.empty()) return;
    const long n = static_cast<long>(values.size());
    // With a ring of 3, five pushes write slots 0, 1, 2, 0, 1. The fourth and fifth each overwrite
    // the oldest value and move start on, leaving it at 2, the slot of the third value.
    values[static_cast<size_t>(pushed % n)] = std::fabs(v);
    if (pushed >= n) start = static_cast<int>((start + 1) % n);
    pushed++;
}

double plot_value_at(int i) {
    if (values.empty()) return 0;
    const int n = static_cast<int>(values.size());
    return values[static_cast<size_t>((i + start) % n)];
}

void plot_init() {
    plotting_data = 0;
    pushed = 0;
    start = 0;
}

void plot_data() {
    if (!core::graphics_on) return;
    glColor3d(1, 1, 1);
    glPushMatrix();
    glTranslated(plot_origin.x, plot_origin.y, 0);
    // Only y is scaled, axes included: at scale 0.5 the vertical axis of 200 is 100 pixels high.
    glScaled(1, plot_scale, 1);
    glBegin(GL_LINE_STRIP);
    glVertex2d(0, 200);
    glVertex2d(0, 0);
    glVertex2d(800, 0);
    glEnd();
    if (!values.empty()) {
        glBegin(plot_points_mode ? GL_POINTS : GL_LINE_STRIP);
        for (int i = 0; i < static_cast<int>(values.size()); i++) glVertex2d(i, plot_value_at(i));
        glEnd();
    }
    glPopMatrix();
}

// The plot is an overlay drawn after the text objects.
void register_plot_commands() {
    register_command("plot", plot_command);
    frame_overlays().enter("scalar plot", draw_plot_overlay, kOverlayScalarPlot);
}
