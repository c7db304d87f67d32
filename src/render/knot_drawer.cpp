/*
 * Draws one frame of the knot as a stack of layers chosen by the bits of knot_drawing_mode.
 * draw_knot fixes the tube resolution, then runs at most one tube layer, the cylinders or the
 * solids, the beads, the single-purpose layers, and finally velocity spheres and force arrows.
 * Layers walk the component table and pass their position to other drawing code through shared
 * variables such as drawing_component and drawing_bead. The `head` command limits how many beads
 * of each component are drawn and can let that number grow with the clock.
 */
#include "render/knot_drawer.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "model/workspace.h"
#include "render/bead_layers.h"
#include "render/cbc.h"
#include "render/component_colours.h"
#include "render/drawing_hooks.h"
#include "render/extras.h"
#include "render/filled_projection.h"
#include "render/glsl.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/textures.h"
#include "render/tube_mesh.h"
#include "render/tube_surface.h"
#include "render/workspace_drawing.h"

using namespace render;

namespace render {
// The layers put these back to -1 when they finish, so -1 means that no component or bead is being
// drawn.
int drawing_component = -1;
int drawing_bead = -1;
// Both ends are inclusive. The huge upper default means "to the last component", because
// draw_smooth_tube_layer cuts the range to the table.
int first_drawn_component = 0;
int last_drawn_component = 1000000000;
// When set, cyl_rad of each component overwrites prm::sradius or prm::cradius as it is drawn.
int per_component_radii = 0;
// When set, each component brings its own nseg and ncur, and draw_knot leaves the clamping to
// draw_component_smooth_tube.
int tube_resolution_set = 0;
}  // namespace render

void set_drawing_component(int c) { drawing_component = c; }

void use_per_component_radii() { per_component_radii = 1; }
void use_per_component_tube_resolution() { tube_resolution_set = 1; }
namespace render {
double saved_cfat = 0.9;
double saved_cthin = 0.06;
double frame_timer_seconds = 0;

unsigned char partial_drawing_on = 0;
int partial_drawing_beads = 0;
// The rate is a number of beads per partial_growth_period seconds, not per second.
double partial_growth_rate = 0;
double partial_growth_period = 10.8;
double partial_growth_start = 0;
// Command line to run once when the growth ends; empty text means none.
StoredLine partial_growth_command;

// Texture advance per segment around the tube and per curve sample along it, set anew for each
// smooth tube.
double texture_step_around = 0;
double texture_step_along = 0;
double tube_hue_range = 360;

// Called by the smooth tube layer with component -1 once before the first tube, then with the
// component number before each visible one. May be null.
void (*lua_draw_hook)(int phase, int component) = nullptr;
}  // namespace render

// Material display lists used here.
constexpr int kSmoothTubeMaterial = 0;
constexpr int kBeadMaterial = 1;
constexpr int kArrowMaterial = kArrowMaterialList;
constexpr int kCylinderMaterial = 7;

// ---------------------------------------------------------------------------
// Tube resolution

// The tube resolution applied last (-1 before the first frame).
static int applied_nsegments = -1, applied_ncurve = -1;

// Brings prm::nsegments and prm::ncurve into range and rebuilds the cross-section table. Comparing
// with the values applied last makes repeated calls with an unchanged resolution cheap.
void clamp_tube_resolution() {
    if (prm::nsegments == applied_nsegments && prm::ncurve == applied_ncurve) return;
    if (prm::ncurve > ncur_limit) {
        report_formatted_two_ints("Absurdly large value (%d) of ncur found, setting ncur to %d.", prm::ncurve,
                                  ncur_limit);
        print_formatted_int("use the command `3dop maxncur %d' to increase the maximum\n", prm::ncurve);
    }
    // ncurve ends up in 1..ncur_limit and nsegments in 2..max_nseg. The lower bounds also keep the
    // divisions by these values in the tube code away from zero.
    prm::ncurve = std::max(1, std::min(prm::ncurve, ncur_limit));
    prm::nsegments = std::max(2, std::min(prm::nsegments, max_nseg));
    // Remembers the clamped values, not the requested ones. As prm now holds them too, the next
    // call returns early and the message about a large value is not repeated each frame.
    applied_nsegments = prm::nsegments;
    applied_ncurve = prm::ncurve;
    // Has to follow the clamping, so that the table is built for the final resolution.
    compute_cross_section_table();
}

// ---------------------------------------------------------------------------
// Materials

static bool has_bits(unsigned int bits) { return (knot_drawing_mode & bits) != 0; }

// The tube layers' material for component c.
static void choose_tube_material(const Component& k) {
    // Mode 1 uses one fixed material for all tubes, modes 2 and 4 the component's own colour;
    // other modes leave the current material in force.
    if (prm::scmode == 1)
        call_display_list(kSmoothTubeMaterial);
    else if (prm::scmode == 2 || prm::scmode == 4)
        set_smooth_tube_colour(k.rgb[0], k.rgb[1], k.rgb[2]);
}

// Automatic colours before a tube layer: with automatic tube colours, unless the
// cylinders keep colours of their own.
static void colour_before_tube_layer() {
    // With cylinders also being drawn, the colours are reassigned only if the cylinders use
    // automatic colours too (ccmode 2).
    if (prm::scmode == 2 && (prm::ccmode == 2 || !has_bits(kDrawPlainCylinders | kDrawMitredCylinders)))
        auto_colour_components(1);
}

// ---------------------------------------------------------------------------
// Smooth tubes

void draw_component_smooth_tube(int c) {
    // Sets up the per-component parameters, sweeps rings along the beads, and finishes with a seam
    // (closed) or two end caps (open). Resolution, radius and twist are written into prm and are
    // not restored afterwards.
    const Component& k = model::component_table[c];
    const int beads = k.last_bead - k.first_bead + 1;
    if (beads < 1) return;
    // an open component of one bead has no length to draw
    if (!k.closed && beads == 1) return;
    drawing_component = c;
    if (tube_resolution_set) {
        // Has to precede the step sizes below, which divide by nsegments and ncurve.
        prm::nsegments = k.nseg;
        prm::ncurve = k.ncur;
        clamp_tube_resolution();
    }
    // One full turn spread over all curve samples of the component: 100 beads with ncurve 5 give
    // steps of 2 pi / 500.
    tube_angle_step = 2 * M_PI / (beads * prm::ncurve);
    tube_arc_parameter = 0;
    texture_step_around = k.texture_repeat_around / prm::nsegments;
    texture_step_along = k.texture_repeat_along / (beads * prm::ncurve);
    if (per_component_radii) prm::sradius = k.cyl_rad;
    if (prm::itw) prm::twist = k.twist;
    set_surface_pass(1);
    prm::par_Npoly = 0;
    choose_tube_material(k);

    int first = k.first_bead, last = k.last_bead;
    if (k.closed) {
        tube_hue_range = 360;
    } else {
        // The end beads of an open component lack a neighbour on one side, so the sweep covers
        // only the inner ones: beads 10..14 give 11..13. With two beads the range is empty and
        // only the caps are drawn.
        first++, last--;
        tube_hue_range = open_component_hue_max;
        draw_tube_end_cap(0, c);
    }
    // Kept so that the code after the loop can tell a tube cut short by `head` from a complete
    // one.
    const int natural_last = last;
    if (partial_drawing_on) last = std::min(last, k.first_bead + partial_drawing_beads);
    // The bands of a style that batches its quads go in one draw call.
    const bool batched = quad_batch_work() != nullptr;
    // The batch covers the rings only; it is closed before the seam or the last cap is drawn.
    if (batched) begin_quad_batch();
    for (int b = first; b <= last; b++) {
        drawing_bead = b;
        add_bezier_tube_rings(b, model::bead_prev[b], model::bead_next[b]);
    }
    if (batched) end_quad_batch();
    // A partly drawn tube gets neither seam nor final cap. For a closed component with beads
    // 10..14 and a limit of 3, last is 13, short of 14, so the tube stays open.
    if (last >= natural_last) {
        if (k.closed)
            close_tube_seam();
        else
            draw_tube_end_cap(1, c);
    }
    drawing_bead = -1;
}

// Colours are assigned before the loop because the material of each tube is taken from the
// component's rgb.
static void draw_smooth_tube_layer() {
    colour_before_tube_layer();
    // Cuts the requested range to existing components; if nothing is left the loop does not run.
    const int first = std::max(0, first_drawn_component);
    const int last = std::min(model::component_count - 1, last_drawn_component);
    if (lua_draw_hook) lua_draw_hook(0, -1);
    for (int c = first; c <= last; c++) {
        if (model::component_table[c].flags & kComponentHidden) continue;
        if (lua_draw_hook) lua_draw_hook(0, c);
        // The shader program is on for the tube alone and is switched off again before the arrow
        // heads.
        use_shader_program(1);
        draw_component_smooth_tube(c);
        use_shader_program(0);
        if (has_bits(kDrawArrowHeads)) draw_component_arrow_heads(c);
    }
    drawing_component = -1;
}

// ---------------------------------------------------------------------------
// Tube mesh and path tubes

static void gl_begin_quads() { glBegin(GL_QUADS); }
static void gl_begin_polygon() { glBegin(GL_POLYGON); }
static void gl_begin_triangles() { glBegin(GL_TRIANGLES); }
static void gl_end() { glEnd(); }
static void gl_vertex(const double* p) { glVertex3dv(p); }
static void gl_normal(const double* n) { glNormal3dv(n); }

// Installs the output hooks first and then sweeps each component, so the mesh code itself makes
// its GL calls through those hooks.
static void draw_tube_mesh_layer() {
    colour_before_tube_layer();
    // Without graphics the sweep runs with no output (there is no GL context to draw into).
    set_tube_mesh_hooks(core::graphics_on ? TubeMeshHooks{nullptr, gl_begin_quads, gl_begin_polygon,
                                                          gl_begin_triangles, gl_end, gl_vertex, gl_normal}
                                          : TubeMeshHooks{});
    for (int c = 0; c < model::component_count; c++) {
        drawing_component = c;
        choose_tube_material(model::component_table[c]);
        draw_component_tube_mesh(model::component_table[c]);
    }
    drawing_component = -1;
    // glGetError needs a GL context, so the check is skipped without graphics.
    if (!core::graphics_on) return;
    // GL keeps an error until it is asked for, so the one reported here may come from an earlier
    // call than the mesh.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        print_formatted("\n\n *** OpenGL Error: %s\n\n", (const char*)gluErrorString(error));
}

// Each bead contributes ncurve samples, and begin_frenet_tube is told the count for one trip round
// the component, without the extra beads.
static void draw_path_tube_layer() {
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        drawing_component = c;
        prm::par_Npoly = 0;
        choose_tube_material(k);
        // Three beads past the end (the next links wrap): the first samples only warm up
        // the frame, and the tube then closes on itself.
        begin_frenet_tube((k.last_bead - k.first_bead + 1) * prm::ncurve);
        // Ten beads 20..29 give 13 passes: 20 to 29, then 20, 21 and 22 again when the links wrap.
        // The loop therefore follows bead_next instead of counting b up.
        int b = k.first_bead;
        for (int i = 0; i < k.last_bead - k.first_bead + 4; i++, b = model::bead_next[b])
            add_bezier_frenet_rings(b, model::bead_prev[b], model::bead_next[b]);
    }
    drawing_component = -1;
}

// ---------------------------------------------------------------------------
// Cylinders

void draw_component_cylinders(int c, bool mitred) {
    // Draws one cylinder from each bead to its successor. A component of a single bead has no such
    // link and is left out.
    const Component& k = model::component_table[c];
    if (k.first_bead == k.last_bead) return;
    // A closed component also has the link from its last bead back to the first: beads 10..14 give
    // five cylinders when closed and four when open.
    int last = k.closed ? k.last_bead : k.last_bead - 1;
    // The limit counts from the first bead and is inclusive, so with first bead 10 and a limit of
    // 3 the cylinders starting at 10..13 are drawn.
    if (partial_drawing_on) last = std::min(last, k.first_bead + partial_drawing_beads);
    for (int b = k.first_bead; b <= last; b++) {
        drawing_bead = b;
        const int n = model::bead_next[b];
        // A mitred cylinder also gets the bead before and the bead after its link, four points in
        // all; a plain one needs just its two ends.
        if (mitred)
            draw_mitred_cylinder(model::bead_positions[model::bead_prev[b]], model::bead_positions[b],
                                 model::bead_positions[n], model::bead_positions[model::bead_next[n]],
                                 prm::cradius);
        else
            draw_cylinder_between(model::bead_positions[b], model::bead_positions[n], prm::cradius);
    }
    drawing_bead = -1;
}

static void draw_cylinder_layer() {
    // Plain cylinders win when both mode bits are on.
    const bool mitred = !has_bits(kDrawPlainCylinders);
    // Comes before the loop, which reads the rgb values for each component in this mode.
    if (prm::ccmode == 2) auto_colour_components(1);
    // One fixed material is enough for the whole layer, so it is set once, outside the loop.
    if (prm::ccmode == 1 && core::graphics_on) call_display_list(kCylinderMaterial);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.flags & kComponentHidden) continue;
        drawing_component = c;
        if (per_component_radii) prm::cradius = k.cyl_rad;
        if (prm::ccmode == 2 || prm::ccmode == 4)
            set_material_colour("c", nullptr, k.rgb[0], k.rgb[1], k.rgb[2]);
        draw_component_cylinders(c, mitred);
    }
    drawing_component = -1;
}

// ---------------------------------------------------------------------------
// The frame

static void draw_bead_layer() {
    // Visible components are drawn one at a time with shader program 2, which is switched off
    // after each.
    for (int c = 0; c < model::component_count; c++) {
        if (model::component_table[c].flags & kComponentHidden) continue;
        drawing_component = c;
        use_shader_program(2);
        draw_component_beads(c);
        use_shader_program(0);
    }
    drawing_component = -1;
}

// ---------------------------------------------------------------------------
// The layer registries

namespace render {
// Draws the whole picture in graph mode; while it is null, graph mode draws nothing.
void (*graph_mode_drawer)() = nullptr;
// Lets a frame go ahead with no beads loaded when it returns true; null counts as false.
bool (*scene_without_beads)() = nullptr;
}  // namespace render

// The table is built on the first call and lives until the program ends, so entries added through
// the reference stay. Position matters: draw_tube_layer stops at the first match.
NamedRegistry<KnotLayer>& tube_layers() {
    static NamedRegistry<KnotLayer> layers = [] {
        NamedRegistry<KnotLayer> own;
        own.enter("smooth tubes", KnotLayer{kDrawSmoothTubes, draw_smooth_tube_layer}, kTubeLayerSmooth);
        own.enter("tube mesh", KnotLayer{kDrawTubeMesh, draw_tube_mesh_layer}, kTubeLayerMesh);
        own.enter("path tubes", KnotLayer{kDrawPathTubes, draw_path_tube_layer}, kTubeLayerPath);
        return own;
    }();
    return layers;
}

// Adapts draw_component_shadow, which takes a component, to the argument-free form a layer needs.
static void draw_shadow_layer() { draw_component_shadow(shadow_component); }

static void draw_polyline_layer() {
    // Colours are reassigned only when tubes and cylinders are both in automatic mode.
    if (prm::scmode == 2 && prm::ccmode == 2) auto_colour_components(1);
    draw_component_lines();
}

// Built once on first use, like tube_layers. Here every layer that is on gets drawn, in the order
// of items().
NamedRegistry<KnotLayer>& single_purpose_layers() {
    static NamedRegistry<KnotLayer> layers = [] {
        NamedRegistry<KnotLayer> own;
        own.enter("shadow", KnotLayer{kDrawShadow, draw_shadow_layer}, kLayerShadow);
        own.enter("bead points", KnotLayer{kDrawBeadPoints, draw_bead_points}, kLayerBeadPoints);
        own.enter("cluster beads", KnotLayer{kDrawClusterBeads, draw_cluster_beads}, kLayerClusterBeads);
        own.enter("anchors", KnotLayer{kDrawAnchors, draw_anchors}, kLayerAnchors);
        // kDrawNothing: a layer without content
        own.enter("polylines", KnotLayer{kDrawPolylines, draw_polyline_layer}, kLayerPolylines);
        own.enter("filled projection", KnotLayer{kDrawFilledProjection, draw_projection_fill},
                  kLayerFilledProjection);
        own.enter("open ends", KnotLayer{kDrawOpenEnds, draw_open_end_spheres}, kLayerOpenEnds);
        own.enter("workspace", KnotLayer{kDrawWorkspace, draw_workspace}, kLayerWorkspace);
        return own;
    }();
    return layers;
}

// A layer with mode bits 0 is always on here, unlike in draw_tube_layer, where it is passed over.
static bool layer_on(const KnotLayer& layer) { return layer.mode_bits == 0 || has_bits(layer.mode_bits); }

// A negative material leaves the current one in force, and a layer without a draw function only
// sets its material.
static void draw_layer(const KnotLayer& layer) {
    if (layer.material >= 0) call_display_list(layer.material);
    if (layer.draw) layer.draw();
}

// The first tube layer whose bits are on.
static void draw_tube_layer() {
    for (const auto& item : tube_layers().items())
        if (item.entry.mode_bits && has_bits(item.entry.mode_bits)) {
            draw_layer(item.entry);
            return;
        }
}

static void draw_single_purpose_layers() {
    for (const auto& item : single_purpose_layers().items())
        if (layer_on(item.entry)) draw_layer(item.entry);
}

// The centre is the bead's velocity times prm::par0, so the spheres show the velocities as points
// around the origin, not at the beads.
static void draw_velocity_spheres() {
    call_display_list(kBeadMaterial);
    for (int b = 0; b < model::bead_count; b++) {
        Point centre;
        point_scale(centre, model::bead_velocities[b], prm::par0);
        draw_bead_sphere(centre, prm::bradius);
    }
}

static void draw_force_arrows() {
    call_display_list(kArrowMaterial);
    for (int b = 0; b < model::bead_count; b++)
        draw_arrow(model::bead_positions[b], model::bead_forces[b], prm::nsegments, prm::fscale, 7.0, 22.0,
                   42.0, 12.0);
}

static void set_texturing(bool on) {
    // Nothing is switched unless graphics are on and texture_on is exactly 1.
    if (!core::graphics_on || texture_on != 1) return;
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}

// The order of the calls is the drawing order. The early returns for cbc mode, an empty scene and
// graph mode leave the dirty flags as they were.
void draw_knot() {
    if (cbc_on) {
        draw_knot_cbc();
        return;
    }
    graphics_panic_flag = 0;
    frame_timer_seconds = seconds_since_timer_start();
    // With per-component resolution this is left to the smooth tube code, which clamps for each
    // component.
    if (!tube_resolution_set) clamp_tube_resolution();
    if (model::bead_count == 0 && !(scene_without_beads && scene_without_beads())) return;
    prm::npoly = 0;
    if (core::graph_mode) {
        if (graph_mode_drawer) graph_mode_drawer();
        return;
    }
    // Follows all early returns, so texturing switched on here is switched off again at the end of
    // the frame.
    set_texturing(true);

    draw_tube_layer();

    if (has_bits(kDrawPlainCylinders | kDrawMitredCylinders))
        draw_cylinder_layer();
    else if (has_bits(kDrawPlatonicSolids))
        draw_solids_showcase();

    if (has_bits(kDrawBeads)) draw_bead_layer();
    draw_single_purpose_layers();
    if (has_bits(kDrawVelocitySpheres)) draw_velocity_spheres();
    if (has_bits(kDrawForceArrows)) draw_force_arrows();

    set_texturing(false);
    // Cleared only once all layers are drawn.
    prm::locdirty = 0;
    prm::dirty = 0;
}

// ---------------------------------------------------------------------------
// `head`

// Sets dirty and asks the view window for a new frame.
static void redraw_view() {
    prm::dirty = 1;
    request_window_redisplay(kViewWindow);
}

// One step of timed growth; false once every component is drawn whole.
static bool grow_partial_drawing() {
    // Works out the bead count from the time elapsed since `head tset`, not from the number of
    // frames, so the speed does not depend on the frame rate.
    const double now = program_clock_now();
    // With rate 54 and period 10.8, 5.4 seconds give 5.4 * 54 / 10.8 = 27 beads.
    partial_drawing_beads =
        round_to_int((now - partial_growth_start) * partial_growth_rate / partial_growth_period);
    // Growth goes on while some component has at least as many beads as the count: a longest
    // component of 27 beads is still growing at 27 and done at 28. Without components it ends at
    // once.
    for (int c = 0; c < model::component_count; c++)
        if (component_bead_count(c) >= partial_drawing_beads) return true;
    partial_drawing_on = 0;
    if (!partial_growth_command.text.empty()) {
        // The line is copied and the stored one cleared before it runs, so it cannot run twice and
        // may itself store a new command through `head tset`.
        const StoredLine line = partial_growth_command;
        partial_growth_command = StoredLine{};
        run_stored_line(line);
    }
    return false;
}

COMMAND_HANDLER(head_command) {
    if (!core::graphics_on) return;
    // Switched on for every form of the command; `init` and `off` undo it below, and `tdraw` does
    // once the growth is complete.
    partial_drawing_on = 1;
    switch (match_option(words[1], {"init", "off", "tset", "tdraw"})) {
        case 0:  // init
        case 1:  // off
            partial_drawing_on = 0;
            break;
        case 2:  // tset
            // Without a rate the bead count of component 0 is used, so that component takes one
            // period to grow.
            if (ints[1] != 0)
                partial_growth_rate = doubles[1];
            else
                partial_growth_rate = model::component_count > 0 ? component_bead_count(0) : 0;
            // A zero keeps the former period, which also keeps it from becoming a zero divisor.
            if (doubles[2] != 0) partial_growth_period = doubles[2];
            // Starting the clock does not change the bead count; that happens at the next `tdraw`.
            partial_growth_start = program_clock_now();
            if (prm::verbose > 1)
                print_printf("drawing %.2f beads every %.2f seconds\n", partial_growth_rate,
                             partial_growth_period);
            if (nargs > 3) partial_growth_command = store_command_line(words[4]);
            break;
        case 3:  // tdraw
            // Each call makes one step and asks for a frame. When growth has ended the shared
            // redraw below shows the complete knot.
            if (grow_partial_drawing()) {
                redraw_view();
                return;
            }
            break;
        default:
            // Any other word is taken as the number of beads, and the limit then stays fixed.
            partial_drawing_beads = ints[0];
            if (prm::verbose > 1)
                print_formatted_int("drawing only first %d beads of each component\n", ints[0]);
            break;
    }
    redraw_view();
}

void reset_per_component_radii() { per_component_radii = 0; }

// Copies the current widths from prm, replacing the start values 0.9 and 0.06.
void reset_saved_tube_widths() {
    saved_cfat = prm::cfat;
    saved_cthin = prm::cthin;
}

// Stores the numbers unchecked; draw_smooth_tube_layer fits them to the table when it draws.
void set_drawn_component_range(int first, int last) {
    first_drawn_component = first;
    last_drawn_component = last;
}
