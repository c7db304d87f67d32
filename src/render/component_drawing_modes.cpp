/*
 * Draws each component by the letters stored in its draw_modes. draw_components_by_letters clamps
 * the tube resolution, runs draw_component_by_letters for every component and then clears the
 * dirty flags. Each letter leads to beads, cylinders or draw_component_tube, which passes smooth
 * tubes on and sweeps troughs here by carrying a frame along the curve and joining neighbouring
 * sections with polygons. The drawing helpers share globals such as drawing_component,
 * drawing_bead and prm::sradius, so the order of the letters can affect the result.
 */
#include "render/component_drawing_modes.h"

#include <GL/gl.h>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/bead_layers.h"
#include "render/component_colours.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/trough.h"
#include "render/tube_surface.h"

using namespace render;

// Material display lists used here.
constexpr int kBeadMaterialList = 1;
constexpr int kCylinderMaterialList = 7;

// Cylinders of the component's own radius along its edges.
static void draw_own_radius_cylinders(int c) {
    if (prm::ccmode == 1) call_display_list(kCylinderMaterialList);
    // Forced, since the unforced call could return early because of the tube mode. It has to run
    // before the rgb values are read below, and it refreshes the whole table, not just component
    // c.
    if (prm::ccmode == 2) auto_colour_components(1);
    const Component& k = model::component_table[c];
    if (prm::ccmode == 2 || prm::ccmode == 4)
        set_material_colour("cyl", nullptr, k.rgb[0], k.rgb[1], k.rgb[2]);
    // A single bead has no edge; if closed, it would otherwise be joined to itself.
    if (k.first_bead == k.last_bead) return;
    // A closed component has one edge more than an open one: beads 10..14 give five cylinders when
    // closed, the last from 14 back to 10, and four when open.
    const int last = k.closed ? k.last_bead : k.last_bead - 1;
    for (int b = k.first_bead; b <= last; b++) {
        // Tells the drawing code which bead the current edge starts from; -1 after the loop means
        // none.
        drawing_bead = b;
        draw_cylinder_between(model::bead_positions[b], model::bead_positions[model::bead_next[b]],
                              k.cyl_rad);
    }
    drawing_bead = -1;
}

// One GL polygon of the trough (not through the drawing hooks).
static void trough_polygon(const Point& m, const Point& n, const Point& l, const Point& i) {
    // Only the GL output is skipped here, so sweep_trough returns the same count without graphics.
    if (!core::graphics_on) return;
    Point ln, mn, normal;
    // The normal comes from the two edges that meet at n, so the order in which the corners are
    // passed decides which way the face points.
    point_subtract(ln, l, n);
    point_subtract(mn, m, n);
    point_cross(normal, ln, mn);
    point_unit(normal, normal);
    glBegin(GL_POLYGON);
    glNormal3d(normal.x, normal.y, normal.z);
    glVertex3d(m.x, m.y, m.z);
    glVertex3d(n.x, n.y, n.z);
    glVertex3d(l.x, l.y, l.z);
    glVertex3d(i.x, i.y, i.z);
    glEnd();
}

// Point k of the section placed at o in the frame (t, u), scaled by the tube radius.
static Point section_point(int k, const Point& o, const Point& t, const Point& u) {
    // The modulo lets a closed section ask for the point after the last one and get point 0 again.
    const Point& s = trough_points[(size_t)(k % trough_point_count)];
    const double r = prm::sradius;
    return Point{o.x + r * (s.x * t.x + s.y * u.x), o.y + r * (s.x * t.y + s.y * u.y),
                 o.z + r * (s.x * t.z + s.y * u.z)};
}

// The trough sheet along beads first..last of the component; returns the polygons.
static int sweep_trough(int first, int last) {
    // One point, or two points of a closed section, enclose nothing that could be swept.
    if (trough_point_count < 2 || (trough_point_count == 2 && !trough_section_open)) return 0;
    // At least seven beads are needed: 0..6 is swept, 0..5 is not.
    if (last - first <= 5) return 0;
    // The loop below runs k from 1 to faces - 1, so an open section of 4 points gives 3 strips and
    // a closed one 4, the last joining point 3 to point 0.
    const int faces = trough_section_open ? trough_point_count : trough_point_count + 1;
    int counter = 0, polygons = 0;
    Point previous{}, t_prev{}, u_prev{}, w_prev{};
    for (int b = first; b <= last; b++) {
        // The parameter stops short of 1, because that point would be sampled again as parameter 0
        // of the next bead.
        for (int j = 0; j < prm::ncurve; j++) {
            const Point o =
                bezier_tube_point(b, model::bead_prev[b], model::bead_next[b], (double)j / prm::ncurve);
            Point t{}, u{};
            if (counter > 0) {
                Point v, bn, w;
                point_subtract(v, o, previous);
                point_unit(v, v);
                // The first direction has no frame to follow, so any perpendicular will do. Later
                // frames are derived from the previous w, which keeps the section from jumping
                // round the curve between samples.
                if (counter == 1)
                    point_perpendicular(bn, v);
                else
                    point_cross(bn, v, w_prev);
                point_unit(bn, bn);
                point_cross(w, bn, v);
                w_prev = w;
                t = w;
                u = bn;
            }
            // Sample 0 has no direction and hence no frame, so samples 1 and 2 are the first pair
            // that can be joined. Seven beads with ncurve 4 give 28 samples and 26 joined pairs;
            // an open section of 3 points then makes 52 polygons.
            if (counter >= 2) {
                for (int k = 1; k < faces; k++) {
                    const Point m = section_point(k - 1, o, t, u);
                    const Point n = section_point(k - 1, previous, t_prev, u_prev);
                    const Point i = section_point(k, o, t, u);
                    const Point l = section_point(k, previous, t_prev, u_prev);
                    trough_polygon(m, n, l, i);
                    polygons++;
                }
            }
            counter++;
            previous = o;
            t_prev = t;
            u_prev = u;
        }
    }
    return polygons;
}

int draw_component_tube(int c, int kind) {
    const Component& k = model::component_table[c];
    if (kind == 1) {
        // the tube radius stays at this component's afterwards
        prm::sradius = k.cyl_rad;
        draw_component_smooth_tube(c);
        return 0;
    }
    const int beads = k.last_bead - k.first_bead + 1;
    // One full turn is shared out over all samples: 10 beads with ncurve 4 give 40 steps of 9
    // degrees.
    tube_angle_step = 2 * M_PI / (beads * prm::ncurve);
    tube_arc_parameter = 0;
    texture_step_around = k.texture_repeat_around / prm::nsegments;
    texture_step_along = k.texture_repeat_along / (beads * prm::ncurve);
    set_surface_pass(1);
    prm::par_Npoly = 0;
    // Any other scmode leaves the current material in force.
    if (prm::scmode == 1)
        call_display_list(0);
    else if (prm::scmode == 2 || prm::scmode == 4)
        set_smooth_tube_colour(k.rgb[0], k.rgb[1], k.rgb[2]);
    // A curve piece needs a neighbour on both sides of its bead, so an open component leaves out
    // its two end beads.
    const int first = k.closed ? k.first_bead : model::bead_next[k.first_bead];
    const int last = k.closed ? k.last_bead : model::bead_prev[k.last_bead];
    return sweep_trough(first, last);
}

void draw_component_by_letters(int c) {
    drawing_component = c;
    prm::npoly = 0;
    const Component& k = model::component_table[c];
    for (const char* p = k.draw_modes; *p && p < k.draw_modes + kDrawModesSize; p++) {
        switch (*p) {
            case 'B': draw_component_beads(c); break;
            case 'b':
                call_display_list(kBeadMaterialList);
                for (int b = k.first_bead; b <= k.last_bead; b++)
                    draw_bead_sphere(model::bead_positions[b], prm::bradius);
                break;
            case 'c': draw_own_radius_cylinders(c); break;
            case 's': draw_component_tube(c, 1); break;
            // The trough is scaled by prm::sradius, which `s` sets to the component's radius, so a
            // trough written after `s` can differ in size from one written before it.
            case 'x': draw_component_tube(c, 2); break;
            default: break;
        }
    }
    drawing_component = -1;
}

void draw_components_by_letters() {
    clamp_tube_resolution();
    for (int c = 0; c < model::component_count; c++) draw_component_by_letters(c);
    // Cleared after the drawing, so flags raised while it ran are dropped as well.
    prm::locdirty = 0;
    prm::dirty = 0;
}
