/*
 * Colours a sphere by how many crossings the link shows along each direction and keeps the result
 * in one OpenGL display list. Commands store settings in the shared settings object and raise its
 * rebuild flag when the list's contents would change. The next draw then rebuilds the list through
 * a subdivision that calls back once per triangle, and later draws only replay it. The radius is
 * applied when drawing, so changing it needs no rebuild.
 */
#include "scenery/scenery_sphere.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "physics/crossings.h"
#include "physics/geometry.h"
#include "render/colours.h"
#include "render/sphere_subdivision.h"

using namespace scenery;

namespace scenery {
ScenerySphere scenery_sphere_settings;
}  // namespace scenery

namespace {

// Colour last sent to OpenGL. The alpha of -1022 can't equal a computed alpha, which lies in 0 to
// 0.75, so the first triangle of a new list sends its colour.
double last_hue = 0, last_alpha = -1022;
int colour_changes = 0, triangles_done = 0, triangle_total = 0;

int crossings_along(const Point& d) {
    return scenery_sphere_settings.crossings ? scenery_sphere_settings.crossings(d)
                                             : count_projection_crossings(d);
}

// Callback of the subdivision, run between glBegin and glEnd. It sends a colour only when hue or
// alpha differs from the previous triangle's, which keeps the list short where neighbours agree.
void sphere_triangle(const Point& a, const Point& b, const Point& c) {
    double hue, alpha;
    scenery_sphere_colour(a, b, c, &hue, &alpha);
    if (hue != last_hue || alpha != last_alpha) {
        double red, green, blue;
        hsv_to_rgb(&red, &green, &blue, hue, 1, 1);
        glColor4d(red, green, blue, alpha);
        colour_changes++;
        last_hue = hue;
        last_alpha = alpha;
    }
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glVertex3d(c.x, c.y, c.z);
    if (prm::verbose != 0) {
        // The total must be positive because it is the divisor. At level 5, with 20480 triangles,
        // this prints at 0, 10220 and 20440 triangles: 0%, 50% and 100%.
        if (triangles_done % 10220 == 0 && triangle_total > 0)
            print_printf("%.0f%% ", 100.0 * triangles_done / triangle_total);
        triangles_done++;
    }
}

void rebuild_sphere() {
    ScenerySphere& s = scenery_sphere_settings;
    // Cleared before the work, so a rebuild requested by the timeout script below still holds for
    // the next draw.
    s.rebuild = 0;
    const double start = program_clock_seconds();
    colour_changes = triangles_done = 0;
    last_alpha = -1022;
    // Each level splits a triangle into four, starting from the 20 faces of the icosahedron: level
    // 4 gives 256 * 20 = 5120.
    triangle_total = (int)std::lround(std::pow(2.0, 2.0 * s.level) * 20);
    if (prm::verbose != 0)
        print_printf(
            "Generating scenery sphere at level %d, minimum xing number %d, hue start/incr = %.1f/%.1f...\n",
            s.level, s.minimum_crossings, s.hue_start, s.hue_increment);
    if (s.display_list == 0) s.display_list = glGenLists(1);
    glNewList(s.display_list, GL_COMPILE);
    // The attribute push and pop are compiled into the list, so each replay restores the caller's
    // lighting and blending switches.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBegin(GL_TRIANGLES);
    int out = 0;
    const SubdivisionResult result =
        subdivide_icosahedron_timed(&out, s.level, sphere_triangle, s.time_limit);
    glEnd();
    glPopAttrib();
    glEndList();
    if (prm::verbose != 0)
        print_printf("\nDone!  (%d triangles (%d), %s)\n", triangle_total, colour_changes,
                     format_duration(program_clock_seconds() - start).c_str());
    if (!result.completed) {
        {
            // The inner block limits the recorded secure mode to the script; the messages after it
            // run outside that scope.
            SecureModeScope as_set(s.set_in_secure_mode);
            run_own_script("icos_subd_timout.pxs");
        }
        print_printf("Current settings equivalent to `scenery acn time %.1f'\n", s.time_limit);
        // Adds 2.2 percent to the reported time, so 100 seconds is suggested as 102.
        const double need = result.seconds * 1.022;
        print_printf(
            "Required time for subdivision level %d is about %s (%.0f secs),\nenter command `scenery acn "
            "time %.0f' "
            "to allow enough time.\n",
            s.level, format_duration(need).c_str(), need, need);
    }
}

}  // namespace

void scenery_sphere_colour(const Point& a, const Point& b, const Point& c, double* hue, double* alpha) {
    // The sum of the corners points through the triangle's centre; dividing by its length gives
    // the unit direction, and a zero sum is left as it is.
    Point d{a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z};
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0) d = Point{d.x / length, d.y / length, d.z / length};
    const ScenerySphere& s = scenery_sphere_settings;
    // Crossings at or below the minimum give alpha 0, hence an invisible triangle. With minimum 2,
    // hue start 0 and increment 20, a count of 7 gives k = 5, hue 100 and alpha 0.75.
    int k = crossings_along(d) - s.minimum_crossings;
    if (k < 0) k = 0;
    if (k > 20) k = 20;
    *hue = k * s.hue_increment + s.hue_start;
    *alpha = (k < 3 ? k : 3) * 0.25;
}

void scenery_sphere() {
    ScenerySphere& s = scenery_sphere_settings;
    if (s.rebuild) rebuild_sphere();
    glPushMatrix();
    glScaled(s.radius, s.radius, s.radius);
    glCallList(s.display_list);
    glPopMatrix();
}

void scenery_sphere_command(const CommandArgs& line) {
    ScenerySphere& s = scenery_sphere_settings;
    const int nargs = line.count();
    if (nargs < 2) return;
    const int word = match_option(
        line.word(2), {"off", "on", "time", "level", "minxing", "hue", "radius", "acn", "bridge", "degree"});
    // Recorded for each recognised word, even one given without a value, because the rebuild
    // happens later, during drawing.
    if (word >= 0) s.set_in_secure_mode = core::secure_mode != 0;
    switch (word) {
        case 0: s.on = 0; break;
        case 1: s.on = 1; break;
        case 2:
            if (nargs >= 3) s.time_limit = line.real(3);
            print_printf("Subdivision time limit set to %s (%.1f seconds).\n",
                         format_duration(s.time_limit).c_str(), s.time_limit);
            break;
        case 3:
            // Kept within 0 to 10, as each level multiplies the triangles by four; level 10
            // already means 20971520.
            if (nargs >= 3) s.level = line.integer(3) < 0 ? 0 : (line.integer(3) > 10 ? 10 : line.integer(3));
            s.rebuild = 1;
            break;
        case 4:
            if (nargs >= 3) s.minimum_crossings = line.integer(3);
            s.rebuild = 1;
            break;
        case 5:
            if (nargs >= 3) s.hue_start = line.real(3);
            if (nargs >= 4) s.hue_increment = line.real(4);
            s.rebuild = 1;
            break;
        case 6:
            if (nargs >= 3) s.radius = line.real(3);
            break;
        case 7:
            s.crossings = nullptr;
            s.rebuild = 1;
            break;
        case 8: report_message("!not implemented yet"); break;
        case 9:
            s.crossings = max_level_crossings;
            s.rebuild = 1;
            break;
        default: break;
    }
}

// Level, minimum crossings, hues and radius keep their values. The list name is zeroed so that the
// next rebuild generates a new one.
void reset_scenery_sphere() {
    ScenerySphere& s = scenery_sphere_settings;
    s.on = 0;
    s.time_limit = 8;
    s.crossings = nullptr;
    s.rebuild = 1;
    s.set_in_secure_mode = core::secure_mode != 0;
    if (s.display_list != 0 && core::graphics_on) glDeleteLists(s.display_list, 1);
    s.display_list = 0;
}
