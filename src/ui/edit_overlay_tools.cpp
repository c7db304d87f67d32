// The edit overlay's previews of the tools beyond moving and deleting: the loop a
// click would add, the worm segment the pivot turns, the bead the ray drags move; and
// its markers: the join highlight, the angle fans, the utility-sphere handles, the
// proximity map's pair and the hovered component of select mode.
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "physics/force_inputs.h"
#include "physics/proximity_map.h"
#include "physics/utility_sphere.h"
#include "render/camera.h"
#include "render/colours.h"
#include "render/knot_drawer.h"
#include "render/primitives.h"
#include "ui/edit_drag.h"
#include "ui/edit_overlay_parts.h"
#include "ui/edit_tools.h"
#include "ui/platform.h"
#include "ui/select.h"

namespace ui {
unsigned int hover_highlight_colour = 0xff00ffffu;  // yellow
}  // namespace ui

using namespace ui;

namespace {

// Bead indices are -1 when nothing is picked, hovered or grabbed, so each overlay tests its index
// here before it reads bead_positions.
bool bead_exists(int b) { return b >= 0 && b < model::bead_count; }

// Draws in whatever colour is current, so the caller sets glColor first.
void line_between(const Point& a, const Point& b) {
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}

// The cube of edge 2 spans -1 to 1 before scaling, so `size` is half the edge: a size of 0.5 draws
// a cube of edge 1.
void wire_cube_at(const Point& p, double size) {
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    glScaled(size, size, size);
    glutWireCube(2);
    glPopMatrix();
}

// The loop a click would add, in its own frame, with the help line.
void draw_add_loop_overlay() {
    if ((pick.kind != kPickBead && pick.kind != kPickCylinder) || !bead_exists(pick.index)) return;
    Point u, v, centre;
    double radius = 0;
    int count = 0;
    // The same routine places the loop when the mouse is clicked, so the preview agrees with what
    // add_loop_tool will build. Where it refuses the pick, neither the loop nor the help line
    // appears.
    if (!add_loop_geometry(pick.kind, pick.index, u, v, centre, radius, count)) return;
    const double size = prm::bradius * select_scale;
    // add_loop_geometry returns a count of at least 3, so this never divides by zero; a count of 6
    // gives steps of 60 degrees.
    const double step = 2 * M_PI / count;
    // A point of the circle in the plane of u and v: t = 0 gives centre + radius * u, and a
    // quarter turn gives centre + radius * v.
    auto at = [&](double t) {
        const double c = radius * std::cos(t), s = radius * std::sin(t);
        return Point{centre.x + c * u.x + s * v.x, centre.y + c * u.y + s * v.y,
                     centre.z + c * u.z + s * v.z};
    };
    glColor3d(0.2, 1, 0.2);
    for (int i = 0; i < count; i++) {
        // For i = 0 the point before is at -step, the same place as the last bead, so the ring
        // closes without a special case.
        const Point here = at(i * step), before = at((i - 1) * step);
        draw_overlay_solid(here, size, 0.2, 1, 0.2);
        // One strip draws two lines, the edge from the bead before and then a spoke to the loop's
        // centre.
        glBegin(GL_LINE_STRIP);
        glVertex3d(before.x, before.y, before.z);
        glVertex3d(here.x, here.y, here.z);
        glVertex3d(centre.x, centre.y, centre.z);
        glEnd();
    }
    draw_help_line("Click to add loop.");
}

// Finds the segment again on each draw, because the pick may have moved to another bead since the
// last one. It writes the worm_pivot_segment that the drag in edit_tools.cpp reads, so the drawing
// and the tool share one choice.
void draw_worm_pivot_overlay() {
    if (pick.kind != kPickBead || !bead_exists(pick.index)) {
        // With no bead under the pick the old pointer must not linger: worm_angle_drag does
        // nothing while it is null.
        worm_pivot_segment = nullptr;
        return;
    }
    void* segment = note_worm_pivot_segment();
    if (!segment || !worm_pivot_services.angle) return;
    draw_overlay_solid(model::bead_positions[pick.index], overlay_highlight_size(), 1, 1, 1);
    static const char* const kAngleNames[3] = {"theta", "phi", "tau"};
    char line[160];
    if (overlay_mouse_up()) {
        // The angle named is the one a drag would change, and a short click steps it on. "(to
        // end)" matches the drag's behaviour with shift held, when the value is also written to
        // the segments that follow.
        std::snprintf(line, sizeof line, "Click and drag to modify %s%s", kAngleNames[worm_pivot_angle % 3],
                      (platform_modifiers() & kModifierShift) ? " (to end)" : "");
        draw_help_line(line);
    }
    // The service returns a pointer to the angle in radians, so pi / 2 shows as 90.
    auto degrees = [&](int which) { return *worm_pivot_services.angle(segment, which) * 180 / M_PI; };
    std::snprintf(line, sizeof line, "%d: theta = %f, phi = %f, tau = %f", pick.index, degrees(0), degrees(1),
                  degrees(2));
    draw_info_line(line);
}

void draw_ray_drag_overlay() {
    // A bead already grabbed takes the place of the hover cube, so the two are not drawn together.
    if (draw_grabbed_bead_and_target(true)) return;
    if (!bead_exists(hover_bead)) return;
    if (physics::ray_drag_direction_sign > 0)
        glColor3d(1, 1, 0);
    else
        glColor3d(0, 1, 1);
    wire_cube_at(model::bead_positions[hover_bead], 2 * prm::bradius * select_scale);
}

}  // namespace

bool draw_grabbed_bead_and_target(bool target_as_cube) {
    const int g = physics::grabbed_bead;
    if (!bead_exists(g)) return false;
    // The cube's size is a half-edge, so target_as_cube also changes the size of the red solid on
    // the bead, not just the target's shape.
    const double s = target_as_cube ? 2 * prm::bradius * select_scale : overlay_highlight_size();
    const Point& bead = model::bead_positions[g];
    draw_overlay_solid(bead, s, 1, 0, 0);
    if (select_mode_on) {
        // The drag target is kept in the position slot at index bead_capacity, beyond the beads in
        // use; the relaxation drag in edit_tools.cpp writes it there.
        const Point& target = model::bead_positions[model::bead_capacity];
        if (target_as_cube) {
            glColor3d(1, 1, 0);
            wire_cube_at(target, s);
        } else {
            draw_overlay_solid(target, s, 1, 1, 0);
        }
        // A colour is given for each end, so with smooth shading the line runs from yellow at the
        // target to red at the bead.
        glBegin(GL_LINES);
        glColor3d(1, 1, 0);
        glVertex3d(target.x, target.y, target.z);
        glColor3d(1, 0, 0);
        glVertex3d(bead.x, bead.y, bead.z);
        glEnd();
    }
    return true;
}

void draw_join_highlight() {
    if (!bead_exists(join_candidate_a) || !bead_exists(join_candidate_b)) return;
    draw_help_line("Release mouse to join beads.");
    const Point& a = model::bead_positions[join_candidate_a];
    const Point& b = model::bead_positions[join_candidate_b];
    glColor3d(0, 1, 0);
    line_between(a, b);
    // Using the larger radius makes the solids stand out from both beads and cylinders: radii 0.1
    // and 0.2 give 0.48 times the select scale.
    const double s = 2.4 * std::fmax(prm::cradius, prm::bradius) * select_scale;
    draw_overlay_solid(a, s, 0, 1, 0);
    draw_overlay_solid(b, s, 0, 1, 0);
}

void draw_angle_fan(double radius, const Point& point, const Point& d1, const Point& d2) {
    // Rounding can push the dot product of two unit vectors just past 1, for which acos returns
    // NaN; the clamp prevents that.
    const double a = std::acos(std::fmax(-1.0, std::fmin(1.0, point_dot(d1, d2))));
    Point z{}, y;
    Point cross;
    point_cross(cross, d1, d2);
    point_unit(z, cross);
    // y lies in the plane of the two directions, at right angles to d1 and on d2's side, so the
    // sweep below starts at d1 and ends at d2.
    point_cross(y, z, d1);
    // The number of triangles grows with the angle, with 2 as the least: a right angle gives
    // (int)(10.2 * 1.5708) = 16.
    const int n = std::max(2, (int)(10.2 * a));
    // The polygon attributes include the culling switch. Culling is off for the fan because its
    // winding depends on the view, and the pop puts the caller's setting back.
    glPushAttrib(GL_POLYGON_BIT);
    glDisable(GL_CULL_FACE);
    glNormal3d(0, 0, 1);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3d(point.x, point.y, point.z);
    for (int i = 0; i <= n; i++) {
        const double t = a * i / n, c = radius * std::cos(t), s = radius * std::sin(t);
        glVertex3d(point.x + c * d1.x + s * y.x, point.y + c * d1.y + s * y.y, point.z + c * d1.z + s * y.z);
    }
    glEnd();
    glPopAttrib();
}

void draw_utility_sphere_handles() {
    const Point& centre = utility_sphere_centre;
    const double r = utility_sphere_radius;
    // the view's x and y axes in model space, from one window pixel along each
    Point w, o;
    project_to_window(w, centre);
    // The centre is taken to the window and back, so that o and the point one pixel away have been
    // through the same conversion before they are subtracted.
    unproject_from_window(o, w);
    for (int axis = 0; axis < 2; axis++) {
        Point q, d{};
        // One pixel to the right for axis 0 and one up for axis 1, at the centre's depth.
        unproject_from_window(q, Point{w.x + (axis == 0), w.y + (axis == 1), w.z});
        point_subtract(q, q, o);
        point_unit(d, q);
        const Point on_sphere{centre.x + r * d.x, centre.y + r * d.y, centre.z + r * d.z};
        Point sw, moved, out{};
        project_to_window(sw, on_sphere);
        if (axis == 0)
            sw.x += 30;
        else
            sw.y += 30;
        unproject_from_window(moved, sw);
        point_subtract(moved, moved, centre);
        point_unit(out, moved);
        const Point handle{centre.x + r * out.x, centre.y + r * out.y, centre.z + r * out.z};
        draw_overlay_solid(handle, 0.133 / prm::vscale, 1, 1, 1);
        line_between(handle, on_sphere);
    }
}

void draw_proximity_pair() {
    if (!physics::map_highlight || model::bead_count < 4) return;
    const int i = physics::map_pick_x, j = physics::map_pick_y;
    if (!bead_exists(i) || !bead_exists(j)) return;
    const int mode = physics::proximity_map_kind;
    // These must be copies, not references: in edge mode they are handed to
    // segment_segment_distance to hold the ends of the red line, and the beads must stay where
    // they are.
    Point pa = model::bead_positions[i], pb = model::bead_positions[j];
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glColor3d(0, 1, 0);
    if (mode == kMapEdges) {
        // An edge is numbered by the bead it leaves, so edge i runs from bead i to bead_next[i].
        const Point& a1 = model::bead_positions[model::bead_next[i]];
        const Point& b1 = model::bead_positions[model::bead_next[j]];
        draw_cylinder_outline(model::bead_positions[i], a1, 1.2 * prm::cradius);
        draw_cylinder_outline(model::bead_positions[j], b1, 1.2 * prm::cradius);
        segment_segment_distance(model::bead_positions[i], a1, model::bead_positions[j], b1, pa, pb);
    } else {
        const double s = 1.2 * prm::bradius * select_scale;
        for (const Point* p : {&pa, &pb}) {
            glPushMatrix();
            glTranslated(p->x, p->y, p->z);
            glScaled(s, s, s);
            if (mode == kMapLattice)
                glutSolidDodecahedron();
            else
                glutSolidIcosahedron();
            glPopMatrix();
        }
    }
    if (mode != kMapLattice) {
        // The current width is read and doubled, so the line stands out at any setting; the pop
        // restores it through GL_LINE_BIT.
        GLfloat width = 1;
        glGetFloatv(GL_LINE_WIDTH, &width);
        glLineWidth(2 * width);
        glColor3d(1, 0, 0);
        line_between(pa, pb);
    }
    glPopAttrib();
}

void highlight_hovered_component(int c) {
    if (c < 0 || c >= model::component_count) return;
    // The tube routine takes its radii from the parameter table, not from arguments, so the
    // highlight changes them for one call. They must be put back before returning, or later
    // drawing would use the wider tube.
    const double cradius = prm::cradius, sradius = prm::sradius;
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    set_gl_colour_packed(hover_highlight_colour);
    // the smooth tube follows sradius: the highlight's is 1.3 cylinder radii
    prm::cradius = 1.3 * cradius;
    prm::sradius = 1.3 * cradius;
    draw_component_smooth_tube(c);
    prm::cradius = cradius;
    prm::sradius = sradius;
    glPopAttrib();
}

void register_tool_preview_overlays() {
    set_tool_overlay_routine(ToolOverlay::add_loop, draw_add_loop_overlay);
    set_tool_overlay_routine(ToolOverlay::worm_pivot, draw_worm_pivot_overlay);
    set_tool_overlay_routine(ToolOverlay::ray_drag, draw_ray_drag_overlay);
}
