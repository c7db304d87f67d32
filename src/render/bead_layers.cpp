/*
 * Draws the beads and the marker layers by walking the component table and the bead arrays. Sphere
 * layers choose a material by calling its display list and then call draw_bead_sphere for each
 * position. The polyline and shadow layers switch GL lighting off first and on again at the end.
 * Arrow heads share one display list that is compiled lazily: the `arrow` command and the defaults
 * just mark it stale, and draw_component_arrow_heads has it rebuilt before its loop.
 */
#include "render/bead_layers.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/relaxation_state.h"
#include "render/component_colours.h"
#include "render/drawing_hooks.h"
#include "render/extras.h"
#include "render/knot_drawer.h"
#include "render/primitives.h"
#include "render/tile_renderer.h"
#include "render/view.h"

using namespace render;

namespace render {
int sketch_in_progress = 0;
}  // namespace render

void set_sketch_in_progress(int on) { sketch_in_progress = on; }

// Material display lists of the layers.
constexpr int kBeadMaterial = 1;
constexpr int kArrowMaterial = 2;
constexpr int kAnchorMaterial = 4;
constexpr int kClusterMaterial = 8;

// Red is the lowest byte, followed by green, blue and, in the highest byte, alpha: 0xff0000ff is
// opaque red.
static void set_gl_colour(unsigned int packed) {
    if (core::graphics_on)
        glColor4ub(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff, (packed >> 24) & 0xff);
}

// Sets the state outright: a layer that ends with lighting(true) leaves lighting enabled even if
// it was off before. draw_bead_points saves and restores the state instead.
static void lighting(bool on) {
    if (!core::graphics_on) return;
    if (on)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

// ---------------------------------------------------------------------------
// Beads

void draw_component_beads(int c) {
    if (c < 0 || c >= model::component_count) return;
    ensure_bead_sphere_list();
    call_display_list(kBeadMaterial);
    const Component& k = model::component_table[c];
    int last = k.last_bead;
    // The loop below includes `last`, so a component starting at bead 10 with a partial setting of
    // 5 shows beads 10 to 16; the minimum keeps the range inside the component.
    if (partial_drawing_on) last = std::min(last, k.first_bead + partial_drawing_beads + 1);
    for (int b = k.first_bead; b <= last; b++) {
        const Point& p = model::bead_positions[b];
        // while sketching, beads above the sketch plane look larger than those below it
        double factor = 1;
        // The second factor is 1/1.1. With bradius 0.5 the radii are 0.55 and about 0.4545, and a
        // bead exactly on the plane takes the smaller one.
        if (sketch_in_progress) factor = p.z > 0 ? 1.1 : 0.9090909090909091;
        draw_bead_sphere(p, prm::bradius * factor);
    }
}

void draw_bead_points() {
    if (!core::graphics_on) return;
    // The lighting group holds the enable flag, so the pop brings back whatever state was found.
    // The colour set below is not in that group and stays current.
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    set_gl_colour(point_colour_packed);
    glBegin(GL_POINTS);
    for (int b = 0; b < model::bead_count; b++)
        glVertex3d(model::bead_positions[b].x, model::bead_positions[b].y, model::bead_positions[b].z);
    glEnd();
    glPopAttrib();
}

void draw_component_lines() {
    if (!core::graphics_on) return;
    lighting(false);
    set_line_width((float)(line_width_setting * line_width * prm::vscale));
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        glColor3d(k.rgb[0], k.rgb[1], k.rgb[2]);
        // GL_LINE_LOOP adds the edge from the last bead back to the first, which an open component
        // must not show.
        glBegin(k.closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (int b = k.first_bead; b <= k.last_bead; b++)
            glVertex3d(model::bead_positions[b].x, model::bead_positions[b].y, model::bead_positions[b].z);
        glEnd();
    }
    lighting(true);
}

void draw_cluster_beads() {
    // bead_flags may be null, so it is tested before the loop reads it.
    if (model::cluster_count <= 0 || !model::bead_flags) return;
    ensure_bead_sphere_list();
    call_display_list(kClusterMaterial);
    for (int b = 0; b < model::bead_count; b++)
        if (model::bead_flags[b] > 0) draw_bead_sphere(model::bead_positions[b], prm::cluster_radius);
}

void draw_open_end_spheres() {
    ensure_bead_sphere_list();
    call_display_list(kClusterMaterial);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.closed) continue;
        draw_bead_sphere(model::bead_positions[k.first_bead], prm::cluster_radius);
        // An open component of a single bead has one sphere, not two in the same place.
        if (k.last_bead != k.first_bead)
            draw_bead_sphere(model::bead_positions[k.last_bead], prm::cluster_radius);
    }
}

void draw_anchors() {
    if (!prm::anchor) return;
    // Must come before the loops, which read anchor_positions for every bead.
    ensure_anchor_table();
    call_display_list(kAnchorMaterial);
    for (int b = 0; b < model::bead_count; b++) draw_bead_sphere(physics::anchor_positions[b], prm::bradius);
    // the tethers are lines: their normal faces the viewer
    const Matrix4& r = view_rotation_matrix;
    // In GL's column order, entries 2, 6 and 10 form the third row of the rotation: the model
    // direction that it turns onto the viewing z axis.
    hook_normal(Point{r[2], r[6], r[10]});
    // The top byte is alpha for set_gl_colour, so the tethers are forced opaque.
    set_gl_colour(colour_function(nullptr, nullptr, nullptr, 0, 0.6, 1) | 0xff000000u);
    for (int b = 0; b < model::bead_count; b++) {
        // A strip of its own for each bead keeps neighbouring tethers from being joined.
        hook_begin_line_strip();
        hook_vertex(model::bead_positions[b]);
        hook_vertex(physics::anchor_positions[b]);
        hook_end_line_strip();
    }
}

void draw_component_shadow(int c) {
    if (c < 0 || c >= model::component_count) return;
    lighting(false);
    if (core::graphics_on) glColor3d(0, 0, 0);
    const Component& k = model::component_table[c];
    // Edges are named by their first bead. Beads 0 to 4 have edges 0 to 4 when closed, the last
    // leading back through bead_next, but just 0 to 3 when open.
    const int last_edge = k.closed ? k.last_bead : k.last_bead - 1;
    for (int b = k.first_bead; b <= last_edge; b++) {
        Point p = model::bead_positions[b], q = model::bead_positions[model::bead_next[b]];
        // p and q are copies, so flattening them onto the grid plane leaves the bead positions
        // alone.
        p.z = q.z = grid_height;
        draw_cylinder_between(p, q, prm::cradius);
    }
    lighting(true);
}

void draw_centroid_sphere() {
    // The bead count test also keeps the division by bead_count below from meeting zero.
    if (!core::graphics_on || model::bead_count < 2) return;
    Point sum{0, 0, 0};
    for (int b = 0; b < model::bead_count; b++) point_add(sum, sum, model::bead_positions[b]);
    point_scale(sum, sum, 1.0 / model::bead_count);
    call_display_list(kClusterMaterial);
    draw_bead_sphere(sum, prm::cluster_radius);
}

// ---------------------------------------------------------------------------
// Arrow heads

namespace render {
ArrowHeadSettings arrow_head;
unsigned int arrow_head_list = 0;
int arrow_head_list_stale = 1;
}  // namespace render

void init_arrow_head_defaults() {
    arrow_head = ArrowHeadSettings{0.1, 2, 0.2, 4, -0.1, 0, 12, 5, 30, 0};
    arrow_head_list_stale = 1;
}

// The comma expression runs the defaults during static initialisation, so the settings are filled
// in without a call from start-up code.
[[maybe_unused]] static const bool arrow_defaults_set = (init_arrow_head_defaults(), true);

void build_arrow_head_list() {
    // Without graphics the stale mark stays set, so a later call with graphics still compiles the
    // list.
    if (!arrow_head_list_stale || !core::graphics_on) return;
    arrow_head_list_stale = 0;
    // The list name is created once; glNewList then replaces the contents under the same name.
    if (!arrow_head_list) arrow_head_list = glGenLists(1);
    const ArrowHeadSettings& a = arrow_head;
    // sradius is compiled into the list, so a change of it shows only after the list is marked
    // stale. With sradius 0.1 the defaults give a base radius of 0.1 + 2 * 0.1 = 0.3.
    const double base = a.base0 + a.base1 * prm::sradius;
    glNewList(arrow_head_list, GL_COMPILE);
    // This shift alters the caller's matrix whenever the list runs, so the call must stand between
    // a push and a pop.
    glTranslated(0, 0, a.offset0 + a.offset1 * prm::sradius);
    solid_cone(a.slices, a.stacks, base, a.height0 + a.height1 * prm::sradius);
    // The disc faces away from the tip, hence the normal along -z. The slices test protects the
    // division; 12 slices give corners 30 degrees apart.
    if (a.cap && a.slices > 0) {
        glNormal3d(0, 0, -1);
        glBegin(GL_POLYGON);
        const double step = 2 * M_PI / a.slices;
        double t = M_PI / 2;
        for (int i = 0; i < a.slices; i++, t += step) glVertex3d(base * std::cos(t), base * std::sin(t), 0);
        glEnd();
    }
    glEndList();
}

void draw_component_arrow_heads(int c) {
    if (c < 0 || c >= model::component_count) return;
    build_arrow_head_list();
    const Component& k = model::component_table[c];
    // A spacing of zero or less would keep the loop below from ending.
    const int spacing = std::max(1, arrow_head.spacing);
    // Counting down from the last bead, beads 0 to 99 with spacing 30 get heads at 99, 69, 39 and
    // 9.
    for (int b = k.last_bead; b >= k.first_bead; b -= spacing) {
        const Point& p = model::bead_positions[b];
        const Point& before = model::bead_positions[model::bead_prev[b]];
        const Point& after = model::bead_positions[model::bead_next[b]];
        // Inside a component, and everywhere on a closed one, the direction runs from the previous
        // bead to the next. At an open end the missing neighbour is replaced by the bead itself.
        Point d;
        if (k.closed || (b != k.first_bead && b != k.last_bead))
            point_subtract(d, after, before);
        else if (b == k.first_bead)
            point_subtract(d, after, p);
        else
            point_subtract(d, p, before);
        point_unit(d, d);
        // Called before the graphics test, so an observer learns of the markers even when nothing
        // is drawn.
        if (marker_placement_observer) marker_placement_observer(kMarkerArrowHead, p, 1);
        if (!core::graphics_on) continue;
        Point e1, e2;
        // The cone is built along z; e1 and e2 complete d to a set of axes, with d in the place of
        // z.
        complete_orthogonal_frame(e1, e2, d);
        glPushMatrix();
        glTranslated(p.x, p.y, p.z);
        load_axes_matrix(e1, e2, d);
        glCallList(arrow_head_list);
        glPopMatrix();
    }
}

// ---------------------------------------------------------------------------
// `arrow`

static void print_arrow_settings() {
    const ArrowHeadSettings& a = arrow_head;
    print_printf("b0 = %f, b1 = %f, h0 = %f, h1 = %f, o0 = %f, o1 = %f\nslices = %d, stacks = %d, N = %d ",
                 a.base0, a.base1, a.height0, a.height1, a.offset0, a.offset1, a.slices, a.stacks, a.spacing);
    print_output_text(a.cap ? "cap = true\n" : "cap = false\n");
}

COMMAND_HANDLER(arrow_command) {
    if (nargs == 0) {
        print_arrow_settings();
        return;
    }
    ArrowHeadSettings& a = arrow_head;
    const double first = doubles[1], second = doubles[2];
    const int value = ints[1];
    // Starts true, so a new option that leaves the cone's shape alone must clear it, as N and an
    // unknown word do.
    bool shape_changed = true;
    // The case numbers below are positions in this list, so both must change together.
    const int option =
        match_option(words[1], {"base", "height", "offset", "slices", "stacks", "N", "cap", "reset", "init"});
    switch (option) {
        case 0:  // base
            a.base0 = first, a.base1 = second;
            break;
        case 1:  // height
            a.height0 = first, a.height1 = second;
            break;
        case 2:  // offset
            a.offset0 = first, a.offset1 = second;
            break;
        case 3:  // slices
            // Counts below 3 are stored as 2 and counts above 50 as 50.
            a.slices = value < 3 ? 2 : std::min(value, 50);
            break;
        case 4:  // stacks: a negative count means none
            a.stacks = std::clamp(value, 0, 20);
            break;
        case 5:  // N
            a.spacing = value < 2 ? 1 : value;
            shape_changed = false;
            break;
        case 6:  // cap
            a.cap = value;
            break;
        case 7:  // reset
        case 8:  // init
            init_arrow_head_defaults();
            break;
        default: shape_changed = false; break;
    }
    if (shape_changed) arrow_head_list_stale = 1;
    prm::dirty = 1;
}
