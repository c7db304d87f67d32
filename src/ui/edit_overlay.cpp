// The overlay of edit mode: what a click would do, drawn after the scene. Highlight
// solids at the picked bead or cylinder, information lines at the top left, help lines
// near the bottom, and the component handles.
#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>

#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/camera.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/specials.h"
#include "render/text_drawing.h"
#include "render/view.h"
#include "ui/edit.h"
#include "ui/edit_drag.h"
#include "ui/edit_overlay_parts.h"
#include "ui/edit_tools.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/select.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

using namespace ui;

namespace {
constexpr int kShowHelpText = 1;
// Heights in window pixels, counted from the bottom, for the next information and help line.
// draw_select_mode_overlay resets them on each drawing, and each printed line lowers its own by
// 15.
double info_y = 0, help_y = 0;
bool edit_page_shown() { return current_panel_page == (1u << kPageEdit); }
}  // namespace

// the edit callbacks see every press in edit mode, also those on the background
bool overlay_mouse_up() { return edit_mouse_state != 0; }

// With beads drawn, the size is twice the bead radius; otherwise it is the larger of the bead
// radius and twice the cylinder radius. For radii 0.3 and 0.2 that gives 0.6 or 0.4, before
// select_scale.
double overlay_highlight_size() {
    double s;
    if (render::knot_drawing_mode & kDrawBeads)
        s = 2 * prm::bradius;
    else
        s = prm::bradius >= 2 * prm::cradius ? prm::bradius : 2 * prm::cradius;
    return s * select_scale;
}

// Text is drawn at a model-space point, so a fixed window position is unprojected first; the line
// then stays in place however the view is turned.
void draw_info_line(const char* text) {
    Point p;
    unproject_from_window(p, Point{20, info_y, 0.5});
    glColor3d(1, 0.8, 0.6);
    draw_panel_text(1, 0, text, p.x, p.y, p.z);
    info_y -= 15;
}

// Centres the text: a 300 pixel line in an 800 pixel window starts at 250. With help switched off
// it returns before help_y moves.
void draw_help_line(const char* text) {
    if (!(select_display_flags & kShowHelpText)) return;
    const int width = window_table[kViewWindow].width;
    Point p;
    unproject_from_window(p, Point{(width - current_font_text_width(text)) / 2.0, help_y, 0.1});
    glColor3d(1, 0.9, 0.8);
    draw_panel_text(1, 0, text, p.x, p.y, p.z);
    help_y -= 15;
}

// The translation comes before the scale so that size affects the solid and not its position. The
// colour stays set afterwards, and the flex overlay draws its lines with it.
void draw_overlay_solid(const Point& p, double size, double r, double g, double b) {
    glColor3d(r, g, b);
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    glScaled(size, size, size);
    glutSolidIcosahedron();
    glPopMatrix();
}

namespace {

// Bits of select_display_flags, like kShowHelpText above, so the values must stay distinct.
constexpr int kShowCylinderLength = 2, kShowPosition = 4, kShowEdgeAngle = 16, kShowTurningAngle = 32;

void midpoint(Point& out, int b) {
    point_add(out, model::bead_positions[b], model::bead_positions[model::bead_next[b]]);
    point_scale(out, out, 0.5);
}

// Valid for bead and cylinder picks, where the index is a bead; a handle pick holds a component
// number and has to be tested separately.
bool picked_index_valid() { return pick.index >= 0 && pick.index < model::bead_count; }

// The position lines of a reference point.
void position_lines(int index, const Point& p, int component) {
    if (!(select_display_flags & kShowPosition)) return;
    char line[200];
    std::snprintf(line, sizeof line, "%d: x = %.3f, y = %.3f, z = %.3f, r = %.3f", index, p.x, p.y, p.z,
                  point_length(p));
    draw_info_line(line);
    std::snprintf(line, sizeof line, "component #%d", component);
    draw_info_line(line);
    // point_drag.point keeps the position at the press, so this shows the total displacement since
    // then, not the last step.
    if (point_drag.active) {
        Point d;
        point_subtract(d, p, point_drag.point);
        std::snprintf(line, sizeof line, "dx = %.3f,  dy = %.3f, dz = %.3f, dr = %.3f", d.x, d.y, d.z,
                      point_length(d));
        draw_info_line(line);
    }
}

int component_of(int b) {
    for (int c = 0; c < model::component_count; c++)
        if (b >= model::component_table[c].first_bead && b <= model::component_table[c].last_bead) return c;
    return -1;
}

void cylinder_length_line() {
    if (pick.kind != kPickCylinder || !(select_display_flags & kShowCylinderLength)) return;
    Point d;
    point_subtract(d, model::bead_positions[model::bead_next[pick.index]], model::bead_positions[pick.index]);
    char line[64];
    std::snprintf(line, sizeof line, "length = %.3f", point_length(d));
    draw_info_line(line);
}

void angle_lines() {
    if (pick.kind != kPickBead || !(select_display_flags & (kShowEdgeAngle | kShowTurningAngle))) return;
    const int b = pick.index, c = component_of(b);
    if (c < 0) return;
    const Component& k = model::component_table[c];
    // An end bead of an open component lacks a neighbour on one side, so it has no angle.
    if (!k.closed && (b == k.first_bead || b == k.last_bead)) return;
    Point u, v;
    point_subtract(u, model::bead_positions[model::bead_prev[b]], model::bead_positions[b]);
    point_subtract(v, model::bead_positions[model::bead_next[b]], model::bead_positions[b]);
    point_unit(u, u);
    point_unit(v, v);
    // Rounding can push the product of two unit vectors slightly past 1 or -1, where acos would
    // give NaN.
    const double dot = std::fmax(-1.0, std::fmin(1.0, point_dot(u, v)));
    char line[64];
    const Point& here = model::bead_positions[b];
    if (select_display_flags & kShowEdgeAngle) {
        // The angle between the two edges at the bead: 180 degrees on a straight run, where u and
        // v are opposite and dot is -1.
        std::snprintf(line, sizeof line, "edge angle = %.3f deg", std::acos(dot) * 180 / M_PI);
        draw_info_line(line);
        glColor3d(1, 0, 0);
        draw_angle_fan(1, here, u, v);
    }
    if (select_display_flags & kShowTurningAngle) {
        // Negating dot measures from the direction of arrival, -u, so a straight run gives 0 and
        // the two angles add up to 180. The green fan is drawn between the same two directions.
        std::snprintf(line, sizeof line, "turning angle = %.3f deg", std::acos(-dot) * 180 / M_PI);
        draw_info_line(line);
        const Point minus_u{-u.x, -u.y, -u.z};
        glColor3d(0, 1, 0);
        draw_angle_fan(1, here, minus_u, v);
    }
}

// The reference point of the pick: the bead, or the cylinder's midpoint.
Point reference_point() {
    // Indexes the bead array directly, so callers check the pick first.
    Point p = model::bead_positions[pick.index];
    if (pick.kind == kPickCylinder) midpoint(p, pick.index);
    return p;
}

void draw_move_overlay() {
    // Handles come first because their index is a component number and would fail or mislead the
    // bead check below.
    if (pick.kind == kPickHandle) {
        const bool selected = pick.index >= 0 && pick.index < model::component_count &&
                              (model::component_table[pick.index].flags & kComponentSelected);
        draw_help_line(selected ? "Click to unselect this component." : "Click to select this component.");
        return;
    }
    if (!picked_index_valid()) return;
    const double s = overlay_highlight_size();
    if (pick.kind == kPickBead) {
        // The fallback solid is drawn only when the grabbed-bead drawing reports that it drew
        // nothing.
        if (!draw_grabbed_bead_and_target(false))
            draw_overlay_solid(model::bead_positions[pick.index], s, 1, 0.8, 0.5);
    } else {
        glColor3d(0, 1, 1);
        draw_cylinder_outline(model::bead_positions[pick.index],
                              model::bead_positions[model::bead_next[pick.index]],
                              std::fmax(2 * prm::cradius, prm::bradius));
    }
    const Point p = reference_point();
    position_lines(pick.index, p, component_of(pick.index));
    draw_join_highlight();
    cylinder_length_line();
    // This routine also runs while another tool is active; the angles and the constraint marker
    // belong to tool 1, and the other branch explains changing a cylinder's length.
    if (active_edit_tool == 1) {
        angle_lines();
        draw_constraint_cross(p);
        draw_help_line(overlay_mouse_up() ? "Click to move" : "Move to new position (may change knot type)");
    } else if (pick.kind == kPickCylinder) {
        draw_help_line(overlay_mouse_up() ? "Click to change cylinder length"
                                          : "Mouse left to reduce length, mouse right to increase");
    }
}

void draw_delete_overlay() {
    if (!picked_index_valid() || pick.kind == kPickHandle) return;
    glColor3d(1, 0.6, 0);
    if (pick.kind == kPickCylinder) {
        draw_cylinder_outline(model::bead_positions[pick.index],
                              model::bead_positions[model::bead_next[pick.index]], 2 * prm::cradius);
        draw_help_line(overlay_mouse_up() ? "Click to cut string" : "Release button to cut string");
    } else {
        draw_overlay_solid(model::bead_positions[pick.index], 2 * prm::bradius * select_scale, 1, 0.6, 0);
        draw_help_line(overlay_mouse_up() ? "Click to delete bead" : "Release button to delete bead");
    }
    // a red cross in the screen plane at the reference point, turned 45 degrees
    const Point p = reference_point();
    // Half the length of each arm, so the cross reaches well beyond the larger of the two radii.
    const double l = 3 * std::fmax(prm::bradius, prm::cradius);
    Point sx, sy;
    Point origin, unit_x, unit_y, w;
    project_to_window(w, p);
    unproject_from_window(origin, w);
    // One-pixel diagonal steps at the depth of p give two model-space directions lying in the
    // screen plane. Their length depends on the view, so they are made unit vectors before l is
    // applied.
    unproject_from_window(unit_x, Point{w.x + 1, w.y + 1, w.z});
    unproject_from_window(unit_y, Point{w.x - 1, w.y + 1, w.z});
    point_subtract(sx, unit_x, origin);
    point_subtract(sy, unit_y, origin);
    point_unit(sx, sx);
    point_unit(sy, sy);
    glColor3d(1, 0, 0);
    glLineWidth(3);
    glBegin(GL_LINES);
    for (const Point* a : {&sx, &sy}) {
        glVertex3d(p.x - l * a->x, p.y - l * a->y, p.z - l * a->z);
        glVertex3d(p.x + l * a->x, p.y + l * a->y, p.z + l * a->z);
    }
    glEnd();
    // Line width is global drawing state; leaving it at 3 would thicken lines drawn later.
    glLineWidth(1);
}

void draw_split_overlay() {
    // Only a cylinder can be split, so a picked bead shows nothing.
    if (pick.kind != kPickCylinder || !picked_index_valid()) return;
    draw_help_line("Click to split cylinder");
    glColor3d(1, 1, 0);
    draw_cylinder_outline(model::bead_positions[pick.index],
                          model::bead_positions[model::bead_next[pick.index]],
                          std::fmax(2 * prm::cradius, prm::bradius));
    draw_overlay_solid(reference_point(), overlay_highlight_size(), 1, 1, 0);
    cylinder_length_line();
}

void draw_flex_overlay() {
    if (pick.kind != kPickBead || !picked_index_valid()) return;
    const int b = pick.index;
    const Point& prev = model::bead_positions[model::bead_prev[b]];
    const Point& next = model::bead_positions[model::bead_next[b]];
    Point target;
    // prev + next - bead mirrors the bead through the midpoint of its neighbours. With neighbours
    // (0,0,0) and (2,0,0), a bead at (1,1,0) goes to (1,-1,0). The two edge lengths swap, so their
    // sum is kept.
    point_add(target, prev, next);
    point_subtract(target, target, model::bead_positions[b]);
    draw_overlay_solid(model::bead_positions[b], 2 * prm::bradius, 1, 1, 1);
    draw_overlay_solid(target, 2 * prm::bradius, 1, 0.6, 0);
    // Shows the two edges as they would run after the flex.
    glBegin(GL_LINE_STRIP);
    glVertex3d(next.x, next.y, next.z);
    glVertex3d(target.x, target.y, target.z);
    glVertex3d(prev.x, prev.y, prev.z);
    glEnd();
    if (overlay_mouse_up()) draw_help_line("Click to flex bead");
    char line[160];
    const Point& here = model::bead_positions[b];
    std::snprintf(line, sizeof line, "Current location: %f %f %f", here.x, here.y, here.z);
    draw_info_line(line);
    std::snprintf(line, sizeof line, "Flex to : %f %f %f", target.x, target.y, target.z);
    draw_info_line(line);
}

void draw_component_select_overlay() {
    if (!draw_grabbed_bead_and_target(false) && hover_bead >= 0 && hover_bead < model::bead_count) {
        draw_overlay_solid(model::bead_positions[hover_bead], overlay_highlight_size(), 1, 1, 1);
        // Kept after the pointer leaves the bead, so `mouse bead` can still report it.
        highlighted_bead = hover_bead;
    }
    draw_join_highlight();
}

void draw_component_handles() {
    // Also keeps the average below from dividing by zero.
    if (model::component_count == 0) return;
    double mvp[16];
    current_view_product(mvp);
    double depth = 0;
    for (int c = 0; c < model::component_count; c++) {
        Point w;
        project_to_window(w, model::bead_positions[model::component_table[c].first_bead]);
        depth += w.z;
    }
    // The mean window depth of the components' first beads, stored before the handle points are
    // computed: depths 0.4 and 0.6 give 0.5. Handles then sit about as deep as the knot.
    handle_depth = depth / model::component_count;
    // Model-space size falls as vscale grows: doubling vscale halves it.
    const double scale = 0.35 / prm::vscale;
    for (int c = 0; c < model::component_count; c++) {
        // A component of fewer than two beads gets no handle, though its first bead did count in
        // the average depth.
        if (model::component_table[c].last_bead <= model::component_table[c].first_bead) continue;
        Point h;
        unproject_from_window(h, component_handle_window_point(mvp, render::saved_viewport, c));
        const bool selected = model::component_table[c].flags & kComponentSelected;
        glPushMatrix();
        glTranslated(h.x, h.y, h.z);
        glScaled(scale, scale, scale);
        glColor3d(0, 0, 0);
        if (selected) {
            glPushMatrix();
            glScaled(0.3, 0.3, 0.3);
            glutWireDodecahedron();
            // Scales multiply, so the solid is 0.94 of the black wireframe just drawn, and the
            // frame stands out as an outline around it.
            glScaled(0.94, 0.94, 0.94);
            glColor3d(1, 0.7, 0.4);
            glutSolidDodecahedron();
            glPopMatrix();
        } else {
            glPushMatrix();
            glScaled(0.4, 0.4, 0.4);
            glutWireOctahedron();
            glScaled(0.94, 0.94, 0.94);
            glColor3d(0.4, 0.5, 0.6);
            glutSolidOctahedron();
            glPopMatrix();
        }
        glPopMatrix();
        Point mid;
        // Ties the handle to the middle of the component's first edge. The handle's matrix has
        // been popped by now, because both ends of the line are in model coordinates.
        midpoint(mid, model::component_table[c].first_bead);
        glColor3d(0, 0, 0);
        glBegin(GL_LINES);
        glVertex3d(h.x, h.y, h.z);
        glVertex3d(mid.x, mid.y, mid.z);
        glEnd();
    }
}

}  // namespace

void draw_constraint_cross(const Point& p) {
    if (movement_constraint == 1) return;
    glColor3d(1, 0.6, 0.2);
    glBegin(GL_LINES);
    // Tests the same overlapping masks as the drag: 0x20 blocks x and y and leaves a line along z.
    // A radius-only constraint, 0x10, blocks no axis, so all three lines appear.
    const bool free_axis[3] = {!(movement_constraint & kConstraintBlocksX),
                               !(movement_constraint & kConstraintBlocksY),
                               !(movement_constraint & kConstraintBlocksZ)};
    for (int a = 0; a < 3; a++) {
        if (!free_axis[a]) continue;
        Point d{a == 0 ? 1.5 : 0, a == 1 ? 1.5 : 0, a == 2 ? 1.5 : 0};
        glVertex3d(p.x - d.x, p.y - d.y, p.z - d.z);
        glVertex3d(p.x + d.x, p.y + d.y, p.z + d.z);
    }
    glEnd();
}

void draw_select_mode_overlay() {
    if (!core::graphics_on) return;
    // The proximity pair and the hovered component are drawn even when the edit callbacks are not
    // installed.
    draw_proximity_pair();
    if ((selection_mode & 4) && hovered_component >= 0 && hovered_component < model::component_count)
        highlight_hovered_component(hovered_component);
    if (!select_callbacks_installed) return;
    // Both heights restart on each drawing; otherwise the text would creep down the window. The
    // four help lines below land at 75, 60, 45 and 30.
    info_y = window_table[kViewWindow].height - 20;
    help_y = 75;
    // Kept in a local so that the push here and the pop at the end stay paired even if show_mask
    // changes in between. For the same reason there must be no return between them.
    const bool lighting_off = render::show_mask == 0;
    if (lighting_off) {
        glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        glDisable(GL_LIGHTING);
    }
    if (pick.kind == kPickNone) {
        // General help appears only on the Edit page with the button up, so it does not cover the
        // view during a drag.
        if (overlay_mouse_up() && edit_page_shown()) {
            draw_help_line("Click on a bead or a cylinder to edit it");
            draw_help_line("Click on background for usual view change operations");
            draw_help_line(
                "Click on component handles to select component (Ctrl-A selects all, Ctrl-Z toggles "
                "selected)");
            draw_help_line("DEL deletes selected components, SHIFT-DEL keeps selected");
        }
    } else if (tool_overlay) {
        tool_overlay();
    }
    if ((select_display_flags & kShowComponentHandles) && edit_page_shown()) draw_component_handles();
    if (render::show_mask & show_bit::kShowSphere) draw_utility_sphere_handles();
    if (lighting_off) glPopAttrib();
}

// Connects each tool to its drawing routine through tool_overlay; this must run before the
// overlays are needed. The remaining previews are registered by the last call.
void register_edit_overlays() {
    set_tool_overlay_routine(ToolOverlay::move, draw_move_overlay);
    set_tool_overlay_routine(ToolOverlay::remove, draw_delete_overlay);
    set_tool_overlay_routine(ToolOverlay::split, draw_split_overlay);
    set_tool_overlay_routine(ToolOverlay::flex, draw_flex_overlay);
    set_tool_overlay_routine(ToolOverlay::component_select, draw_component_select_overlay);
    register_tool_preview_overlays();
}
