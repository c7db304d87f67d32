/*
 * Keeps the state of the optional scene elements and draws those whose bits are set in show_mask.
 * The `special` command changes the mask through set_show_mask, which marks the view dirty on a
 * change, and draw_specials later tests the bits and calls the drawers. Elements owned by other
 * modules are reached through the function pointers in special_element_slots, and an empty slot is
 * skipped. The backdrop, the background layer and the skybox textures have their own entry points,
 * apart from draw_specials. register_specials_commands must run before the commands can be used.
 */
#include "render/specials.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/principal_axes.h"
#include "render/camera.h"
#include "render/colours.h"
#include "render/display_options.h"
#include "render/drawing_hooks.h"
#include "render/extras.h"
#include "render/image_readers.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/stereo.h"
#include "render/text_drawing.h"
#include "render/text_strings.h"
#include "render/tile_renderer.h"
#include "render/utility_sphere.h"
#include "render/view.h"

using namespace render;

using namespace show_bit;

namespace render {
char backdrop_on = 0;
int energy_label_stale = 1;
int show_mask = 0;
}  // namespace render

// Replaces the mask and nothing else: prm::dirty and last_shown_mask stay as they are, unlike in
// the overload that takes a word.
void set_show_mask(int bits) { show_mask = bits; }

namespace render {
Point origin;
Point backdrop_corners[4];
// Packed with red in the lowest byte and alpha in the highest: 0xff884422 is red 0x22, green 0x44,
// blue 0x88. Entries 0 and 1 belong to the lower corners of the window, 2 and 3 to the upper ones.
unsigned int backdrop_colours[4] = {0xff884422, 0xff884422, 0xff330033, 0xff330033};
// Zero means no image, and draw_background_image then draws nothing.
unsigned int bgimage_texture = 0;
Point bgimage_lower_left;
Point bgimage_upper_right;
double bgimage_scale = 10.0;
double bgimage_default_scale = 54.0;
double bgimage_scale_multiplier = 1.0;
double bgimage_zoom = 1.0;
double bgimage_z_offset = -6.0;
int bgimage_fit_1280 = 1;
char bgimage_alpha_key = 0;
unsigned char bgimage_key_rgb[3] = {0, 0, 0};
// In the order of kFaces in load_skybox; zero marks a face without a texture.
unsigned int skybox_textures[6] = {0, 0, 0, 0, 0, 0};
int skybox_loaded = 0;
unsigned int shape_list = 0;
int orientation_shape_loaded = 0;
// Lifts everything draw_grid draws, while grid_height lifts only the square grid. With grz 2 and
// grid_height 1 the square grid lies at 3 and the polar one at 2.
double grz = 0;
SpecialElementSlots special_element_slots;
}  // namespace render

namespace {

// The mask after the last set_show_mask: a change sets `dirty`.
int last_shown_mask = 0;

bool shown(unsigned int bit) { return ((unsigned int)show_mask & bit) != 0; }

// The line-strip hooks from a to b.
void hook_line(const Point& a, const Point& b) {
    hook_begin_line_strip();
    hook_vertex(a);
    hook_vertex(b);
    hook_end_line_strip();
}

// Goes straight to GL, whereas hook_line passes its points through the drawing hooks.
void gl_line(const Point& a, const Point& b) {
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}

Point scaled(const Point& p, double s) { return Point{p.x * s, p.y * s, p.z * s}; }
Point plus(const Point& a, const Point& b) { return Point{a.x + b.x, a.y + b.y, a.z + b.z}; }
Point minus(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }

void multiply_bead_frame(int bead, const Point& reference) {
    Point x, y, z;
    bead_frame(bead, reference, x, y, z);
    load_axes_matrix(x, y, z);
}

// The unit sphere of one of the utility sphere's drawers, placed at its centre and radius.
void draw_utility_sphere_with(void (*drawer)()) {
    glPushMatrix();
    // The shift must precede the scale, or the radius would multiply the centre as well.
    glTranslated(utility_sphere_centre.x, utility_sphere_centre.y, utility_sphere_centre.z);
    glScaled(utility_sphere_radius, utility_sphere_radius, utility_sphere_radius);
    if (drawer) drawer();
    glPopMatrix();
}

void draw_wire_utility_sphere() {
    // Anaglyph views separate the eyes by colour, so a neutral grey stands in for colus there.
    set_gl_colour_packed(anaglyph_on ? 0xff999999 : colus);
    draw_utility_sphere_with(utility_sphere_wire_drawer);
}

void draw_control_panel_in_scene() {
    if (!special_element_slots.control_panel_page) return;
    double w = 0, h = 0;
    // Without an extent function w and h stay 0 and the page is drawn from the origin instead of
    // being centred on it.
    if (special_element_slots.control_panel_extent) special_element_slots.control_panel_extent(&w, &h);
    glPushMatrix();
    glScaled(0.05, 0.05, 0.05);
    // Issued after the scale, so the shift is in page units: a page of 200 by 100 moves by (-100,
    // -50), which is (-5, -2.5) in the scene.
    glTranslated(-w / 2, -h / 2, 0);
    special_element_slots.control_panel_page();
    glPopMatrix();
}

void call_slot(void (*slot)()) {
    if (slot) slot();
}

}  // namespace

// ---------------------------------------------------------------------------
// The show mask

void trace_show_word(const char* word, int count) {
    if (prm::Debug) print_printf(">%s< %d\n", word ? word : "", count);
}

// The first character picks the operation: `+` adds the option, `-` removes it, `!` or `~` toggles
// it, `.` prints the mask and stops, and no prefix makes the option the only one. With mask 6 and
// bit 2, these give 6, 4 and 4 for add, remove and toggle, and 2 without a prefix. A null word is
// treated as an empty one.
void set_show_mask(const char* word) {
    if (!word) word = "";
    unsigned int mask = (unsigned int)show_mask;
    const char prefix = *word;
    if (prefix == '+' || prefix == '-' || prefix == '!' || prefix == '~') {
        word++;
    } else if (prefix == '.') {
        print_printf("%d\n", show_mask);
        return;
    } else {
        // The old mask is cleared before the word is looked up, so a removed option or a skybox
        // that fails to load leaves nothing shown.
        mask = 0;
        show_mask = 0;
    }
    const int mode = show_mode_bit(word);
    // This is a marker and not a bit, so it has to be caught before the value is used as a mask.
    if (mode == kShowModeRemoved) {
        print_output_text("option `command' has been removed\n");
        return;
    }
    // The images must load before the bit can be set; on failure the command ends here.
    if (mode == kShowSkybox && !load_skybox()) return;
    const unsigned int bit = (unsigned int)mode;
    switch (prefix) {
        case '!':
        case '~': mask = (mask & bit) ? mask & ~bit : mask | bit; break;
        case '+': mask |= bit; break;
        case '-': mask &= ~bit; break;
        default: mask = bit; break;
    }
    show_mask = (int)mask;
    if (prm::Debug) print_printf("special mode: 0x%x.\n", mask);
    // Compared with the result of the previous word command, so repeating an option that is
    // already shown asks for no redraw.
    if (show_mask != last_shown_mask) prm::dirty = 1;
    last_shown_mask = show_mask;
}

// ---------------------------------------------------------------------------
// Frames and view axes

void bead_frame(int bead, const Point& reference, Point& x, Point& y, Point& z) {
    // The direction of the strand at a bead is taken from its two neighbours, not from the bead
    // itself, which evens out the corner there.
    Point t =
        minus(model::bead_positions[model::bead_next[bead]], model::bead_positions[model::bead_prev[bead]]);
    point_unit(t, t);
    // The reference must not be parallel to the strand, or this product vanishes and the frame has
    // no x axis. For a strand along (1, 0, 0) and reference (0, 0, 1), x becomes (0, -1, 0) and z
    // comes back as (0, 0, 1): z is the part of the reference at right angles to the strand.
    point_cross(x, t, reference);
    point_unit(x, x);
    y = t;
    // Needs no scaling, because x and t are perpendicular unit vectors.
    point_cross(z, x, t);
}

void get_view_axes(Point* right, Point* up, Point* out) {
    Point* rows[3] = {right, up, out};
    for (int r = 0; r < 3; r++) {
        // Callers pass null for the axes they do not need.
        if (!rows[r]) continue;
        *rows[r] = Point{view_rotation_matrix[r], view_rotation_matrix[4 + r], view_rotation_matrix[8 + r]};
    }
}

void multiply_bead_frame_view_out(int bead) {
    // With the direction towards the viewer as reference, z of the bead frame leans to the viewer;
    // draw_orientation_arrows relies on this to lift its arrows off the tube.
    Point out;
    get_view_axes(nullptr, nullptr, &out);
    multiply_bead_frame(bead, out);
}

void multiply_bead_frame_view_up(int bead) {
    Point up;
    get_view_axes(nullptr, &up, nullptr);
    multiply_bead_frame(bead, up);
}

// The reference is fixed in the scene, so this frame does not turn with the view.
void multiply_bead_frame_world_z(int bead) { multiply_bead_frame(bead, z_axis); }

void set_normal_to_view_direction() {
    Point out;
    get_view_axes(nullptr, nullptr, &out);
    hook_normal(out);
}

void reset_line_style() {
    const unsigned int low = anaglyph_on ? 0xff555555 : 0xff884422;
    const unsigned int high = anaglyph_on ? 0xff292929 : 0xff330033;
    backdrop_colours[0] = backdrop_colours[1] = low;
    backdrop_colours[2] = backdrop_colours[3] = high;
    line_width_setting = 1.0;
    // The colours and the width setting above are plain data and are reset even without graphics;
    // the rest needs a GL context.
    if (!core::graphics_on) return;
    set_line_width(1.0);
    glDisable(GL_LINE_SMOOTH);
}

// ---------------------------------------------------------------------------
// The element drawers

void draw_specials() {
    // Returning here also skips the glPushAttrib below, so the matching pop must depend on the
    // same condition, and the mask must not change between zero and non-zero before it.
    if (!show_mask || !core::graphics_on) return;
    // Elements drawn before the push keep the current lighting; those after it are flat lines,
    // text and images in their plain colours.
    if (shown(kShowSpin)) call_slot(special_element_slots.spin_plane);
    if (shown(kShowSphere) && utility_sphere_kind == 1) draw_utility_sphere_with(utility_sphere_solid_drawer);
    if (shown(kShowCofmass)) call_slot(special_element_slots.centre_of_mass);
    if (shown(kShowFaxes)) {
        call_display_list(2);
        const Point axes[3] = {x_axis, y_axis, z_axis};
        for (const Point& a : axes) draw_arrow(origin, a, prm::nsegments, prm::fscale, 7, 22, 42, 12);
    }
    if (shown(kShowAttitude)) {
        call_display_list(2);
        for (int c = 0; c < model::component_count; c++) draw_attitude_arrow(c);
    }
    // restored at the end of draw_overlays, later in the same frame
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    if (shown(kShowBgImage)) draw_background_image();
    if (shown(kShowSplines)) call_slot(special_element_slots.splines);
    if (shown(kShowLabels)) draw_labels();
    if (shown(kShowAxes)) draw_axes();
    if (shown(kShowWorms)) call_slot(special_element_slots.worms);
    // Kind 1 is drawn solid and lit above; kinds 2 and 4 use the wire drawer here, with lighting
    // off.
    if (shown(kShowSphere) && (utility_sphere_kind == 2 || utility_sphere_kind == 4))
        draw_wire_utility_sphere();
    if (shown(kShowGrid)) draw_grid();
    if (shown(kShowTangleHolders)) draw_tangle_holder_markers();
    if (shown(kShowClipPlane)) draw_clip_plane_outline();
    if (shown(kShowCpanel)) draw_control_panel_in_scene();
    if (shown(kShowOrientation)) draw_orientation_arrows();
    if (shown(kShowRotors)) call_slot(special_element_slots.rotors);
    if (shown(kShowBfacf)) call_slot(special_element_slots.bfacf_sites);
}

void draw_axes() {
    if (!core::graphics_on) return;
    const Point ends[3] = {plus(origin, scaled(x_axis, axis_length)),
                           plus(origin, scaled(y_axis, axis_length)),
                           plus(origin, scaled(z_axis, axis_length))};
    // Ends, colours and labels share one index, 0 for x, 1 for y and 2 for z, so their orders must
    // stay in step.
    const unsigned int colours[3] = {colx, coly, colz};
    for (int k = 0; k < 3; k++) {
        set_gl_colour_packed(colours[k]);
        gl_line(origin, ends[k]);
    }
    set_gl_colour_packed(colt);
    for (int k = 0; k < 3; k++)
        draw_panel_text(1, 0, axis_labels[k].c_str(), ends[k].x, ends[k].y, ends[k].z);
}

void draw_grid() {
    if (!core::graphics_on) return;
    glPushMatrix();
    glTranslated(0, 0, grz);
    // Bits of grmode: 1 for the square grid, 2 for the polar one, 3 for both.
    if (prm::grmode & 1) draw_square_grid(colG, colg, prm::grmajor, prm::grminor, prm::grsize);
    if (prm::grmode & 2) {
        set_gl_colour_packed(colg);
        // The fine grid has spokes from radius 10 in to 1 and nine rings, 1.02 to 9.18. The coarse
        // grid follows, with spokes that reach the centre and rings at 5 and 10.
        draw_polar_grid(4 * prm::grradials, 0.1, 10.0, 1.02);
        set_gl_colour_packed(colG);
        draw_polar_grid(prm::grradials, 0, 10.0, 5.0);
    }
    glPopMatrix();
}

void draw_square_grid(unsigned int major, unsigned int minor, int n, int m, double s) {
    if (!core::graphics_on) return;
    glPushMatrix();
    glTranslated(0, 0, grid_height);
    if (n > 0) {
        set_gl_colour_packed(major);
        set_line_width((float)(prm::grlwidth * line_width * prm::vscale));
        glBegin(GL_LINES);
        // n cells need n + 1 lines each way, hence `<=`. With n = 4 and s = 10 the lines fall at
        // -10, -5, 0, 5 and 10.
        for (int k = 0; k <= n; k++) {
            const double x = -s + k * (2 * s / n);
            glVertex3d(x, -s, 0);
            glVertex3d(x, s, 0);
            glVertex3d(-s, x, 0);
            glVertex3d(s, x, 0);
        }
        glEnd();
        // Each major cell is split into m parts, so m = 1 leaves nothing to add. The line width
        // set for the major lines still applies.
        if (m > 1) {
            set_gl_colour_packed(minor);
            const int positions = n * m;
            glBegin(GL_LINES);
            for (int k = 0; k <= positions; k++) {
                // Skips the places of the major lines, which would otherwise be overdrawn in the
                // minor colour. With n = 4 and m = 5 there are 20 steps, and k = 0, 5, 10, 15 and
                // 20 are left out.
                if (k % m == 0) continue;
                const double x = -s + k * (2 * s / positions);
                glVertex3d(x, -prm::grsize, 0);
                glVertex3d(x, prm::grsize, 0);
                glVertex3d(-s, x, 0);
                glVertex3d(s, x, 0);
            }
            glEnd();
        }
    }
    glPopMatrix();
}

void draw_polar_grid(int r, double f, double radius, double step) {
    // Fewer than two spokes, zero and negative counts included, become a single one along x, which
    // also keeps the division by r valid.
    if (r < 2) r = 1;
    for (int k = 0; k < r; k++) {
        const double a = 2 * M_PI * k / r;
        const Point outer{radius * std::cos(a), radius * std::sin(a), 0};
        // The inner end is the outer point times f, so f = 0 runs the spoke to the centre and f =
        // 1 would leave it no length.
        hook_line(outer, scaled(outer, f));
    }
    // The ring loop would not end with a step of zero or less, so such a step means spokes only.
    if (step <= 0) return;
    // The small margin keeps the outermost ring when repeated addition lands slightly above the
    // radius.
    for (double ring = step; ring < radius + 0.001; ring += step) {
        hook_begin_line_loop();
        for (int j = 0; j < 50; j++) {
            const double a = 2 * M_PI * j / 50;
            hook_vertex(Point{ring * std::cos(a), ring * std::sin(a), 0});
        }
        hook_end_line_loop();
    }
}

void bead_label_points(const Point& p, const Point& d, const Point& right, const Point& up, double radius,
                       Point& label_point, Point& text_point) {
    const double offset = radius + 1.022;
    // A strand that runs mostly sideways on the screen gets its label above or below, any other to
    // the left or right, so the label line does not run along the strand. The side is the one away
    // from the scene's origin. With radius 0.5, a sideways strand and p below the origin, the
    // label lies 1.522 down from p.
    if (std::fabs(point_dot(d, right)) > std::fabs(point_dot(d, up))) {
        const double sign = point_dot(p, up) > 0 ? 1 : -1;
        label_point = plus(p, scaled(up, sign * offset));
        text_point = label_point;
    } else {
        const bool plus_side = point_dot(p, right) > 0;
        label_point = plus(p, scaled(right, plus_side ? offset : -offset));
        // Text runs rightwards from its start, so on the left side it begins 0.6 further out to
        // stay clear of the bead.
        text_point = plus_side ? label_point : minus(label_point, scaled(right, 0.6));
    }
}

void draw_labels() {
    if (!core::graphics_on) return;
    char text[64];
    if (core::graph_mode) {
        set_gl_colour_packed(cola);
        // In graph mode every bead gets its number and the component labels are not reached. The
        // two leading blanks push the digits off the bead.
        for (int b = 0; b < model::bead_count; b++) {
            std::snprintf(text, sizeof text, "  %d", b);
            draw_text_8x13_at(text, model::bead_positions[b].x, model::bead_positions[b].y,
                              model::bead_positions[b].z);
        }
        return;
    }
    Point right, up, out;
    get_view_axes(&right, &up, &out);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.flags & kComponentHidden) continue;
        // An empty component has its last bead before its first.
        if (k.last_bead < k.first_bead) continue;
        if (prm::label_mode == 3) {
            // The larger of the two radii plus 0.2 lifts the text clear of whichever surface is
            // drawn.
            draw_component_end_labels(c, out, std::fmax(prm::sradius, prm::cradius) + 0.2);
            continue;
        }
        for (int j = k.first_bead; j <= k.last_bead; j++) {
            const Point& p = model::bead_positions[j];
            const Point d = minus(model::bead_positions[model::bead_next[j]], p);
            Point label_point, text_point;
            bead_label_points(p, d, right, up, prm::cyl_rad, label_point, text_point);
            set_gl_colour_packed(colb);
            hook_line(p, label_point);
            // Masses are shown as whole hundredths: 0.256 appears as 26.
            const int mass = (int)std::lround(model::bead_rmass[j] * 100);
            switch (prm::label_mode) {
                case 1: std::snprintf(text, sizeof text, "%d", mass); break;
                case 2: std::snprintf(text, sizeof text, "%d:%d", j, mass); break;
                default: std::snprintf(text, sizeof text, "%d", j); break;
            }
            set_gl_colour_packed(colc);
            draw_text_8x13_at(text, text_point.x, text_point.y, text_point.z);
            // The component's name appears at its first bead and at every 15th after it, so a long
            // chain can be recognised along its length.
            if ((j - k.first_bead) % 15 != 0) continue;
            Point w, perpendicular;
            point_perpendicular(perpendicular, d);
            point_cross(w, perpendicular, d);
            point_unit(w, w);
            // p + d is the next bead, and w is a unit vector at right angles to the step, so the
            // name sits beside the strand, 3.5 tube radii from that bead.
            const Point at = plus(plus(p, d), scaled(w, 3.5 * prm::cyl_rad));
            set_gl_colour_packed(cold);
            hook_line(p, at);
            if (k.name[0])
                std::snprintf(text, sizeof text, "%s (%d)", k.name, c);
            else
                std::snprintf(text, sizeof text, " Comp #%d", c);
            draw_text_8x13_at(text, at.x, at.y, at.z);
        }
    }
    // Both slots must be filled and the blocks visible before anything is drawn.
    if (special_element_slots.blocks_visible && special_element_slots.blocks_visible() &&
        special_element_slots.block_labels) {
        set_gl_colour_packed(0xff99ccff);
        special_element_slots.block_labels(right, up);
    }
}

void draw_component_end_labels(int c, const Point& out, double r) {
    if (!core::graphics_on || c < 0 || c >= model::component_count) return;
    const Component& k = model::component_table[c];
    void* font = bitmap_font_by_number(4);
    char text[32];
    const Point lift = scaled(out, r);
    const Point& first = model::bead_positions[k.first_bead];
    const Point& last = model::bead_positions[k.last_bead];
    // The ends of a closed component are neighbours, so one number halfway between them is enough.
    // An open component 3 gets `f3` at its first bead and `l3` at its last. The caller must pass a
    // component that has beads, since only the number c is checked here.
    if (k.closed) {
        const Point at = plus(scaled(plus(first, last), 0.5), lift);
        std::snprintf(text, sizeof text, "%d", c);
        draw_text_in_font_at(font, text, at.x, at.y, at.z);
        return;
    }
    Point at = plus(first, lift);
    std::snprintf(text, sizeof text, "f%d", c);
    draw_text_in_font_at(font, text, at.x, at.y, at.z);
    at = plus(last, lift);
    std::snprintf(text, sizeof text, "l%d", c);
    draw_text_in_font_at(font, text, at.x, at.y, at.z);
}

void draw_tangle_holder_markers() {
    if (!core::graphics_on || !special_element_slots.tangle_holder_count ||
        !special_element_slots.tangle_holder_frame)
        return;
    const int count = special_element_slots.tangle_holder_count();
    if (count <= 0) return;
    glPushAttrib(GL_ENABLE_BIT);
    // The marker has a different face on each side and must be visible from both; the attribute
    // push restores culling afterwards.
    glDisable(GL_CULL_FACE);
    char text[32];
    for (int k = 0; k < count; k++) {
        TangleHolderFrame h;
        // A holder without a frame is skipped before the matrix push, which keeps the stack
        // balanced.
        if (!special_element_slots.tangle_holder_frame(k, &h)) continue;
        glPushMatrix();
        glTranslated(h.centre.x, h.centre.y, h.centre.z);
        // The marker is modelled with an outer radius of 1, so this scale gives it the holder's
        // size.
        glScaled(h.radius, h.radius, h.radius);
        load_axes_matrix(h.u, h.v, h.w);
        draw_tangle_holder_marker();
        glColor3f(1, 1, 1);
        std::snprintf(text, sizeof text, "`H%d", k);
        draw_bitmap_text_with_markup(text, 1, Point{0.6, 0, 0});
        glPopMatrix();
    }
    glPopAttrib();
}

namespace {

// One quad of the glyph in the plane z, wound forwards or backwards.
void glyph_quad(double x0, double y0, double x1, double y1, double z, bool reverse) {
    // With x0 < x1 and y0 < y1 the forward order is counter-clockwise seen from +z, and the
    // reverse order faces -z. This matters wherever GL tells front faces from back faces.
    if (!reverse) {
        glVertex3d(x0, y0, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x0, y1, z);
    } else {
        glVertex3d(x0, y1, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x0, y0, z);
    }
}

void glyph_l_shape(double z, bool reverse) {
    // The upright bar and the foot meet at x = 0.08 without overlapping.
    glyph_quad(-0.08, -0.72, 0.08, 0.72, z, reverse);
    glyph_quad(0.08, -0.72, 0.48, -0.56, z, reverse);
}

}  // namespace

void draw_tangle_holder_marker() {
    if (!core::graphics_on) return;
    // The ring is white, except that a background value of -1 makes it black.
    if (prm::background != -1)
        glColor3f(1, 1, 1);
    else
        glColor3f(0, 0, 0);
    glBegin(GL_QUADS);
    // A flat ring between radii 0.9 and 1.0 in 33 pieces; each piece ends at the angle where the
    // next begins, and the last one closes the circle.
    for (int k = 0; k < 33; k++) {
        const double a0 = 2 * M_PI * k / 33, a1 = 2 * M_PI * (k + 1) / 33;
        glVertex3d(0.9 * std::cos(a0), 0.9 * std::sin(a0), 0);
        glVertex3d(1.0 * std::cos(a0), 1.0 * std::sin(a0), 0);
        glVertex3d(1.0 * std::cos(a1), 1.0 * std::sin(a1), 0);
        glVertex3d(0.9 * std::cos(a1), 0.9 * std::sin(a1), 0);
    }
    glEnd();
    if (anaglyph_on)
        glColor3f(0.7f, 0.7f, 0.7f);
    else
        glColor3f(1.0f, 0.7f, 0.4f);
    glBegin(GL_QUADS);
    // The glyph is drawn twice, on either side of the ring's plane: the coloured copy at 0.04
    // faces +z, and the grey one at -0.04 is wound to face the other way.
    glyph_l_shape(0.04, false);
    glEnd();
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glyph_l_shape(-0.04, true);
    glEnd();
    // the second bar: the first scaled by 0.75, turned by -60 degrees and raised
    glPushMatrix();
    glTranslated(0, 0.18, 0);
    glRotated(-60, 0, 0, 1);
    glScaled(0.75, 0.75, 1);
    glBegin(GL_QUADS);
    glyph_quad(-0.08, -0.72, 0.08, 0.72, -0.04, false);
    glyph_quad(-0.08, -0.72, 0.08, 0.72, -0.03, true);
    glEnd();
    glPopMatrix();
}

void draw_orientation_arrows() {
    if (!core::graphics_on) return;
    if (!orientation_shape_loaded) {
        // Set before the attempt, so a missing shape file is tried once and not again on every
        // frame.
        orientation_shape_loaded = 1;
        load_vertex_list_shape("orientation_arrow.txt");
    }
    const double h = (knot_drawing_mode & kDrawSmoothTubes) ? prm::sradius : prm::cradius;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        // The hook runs for every component, even one without arrows, and before the colour is
        // set, so a change it makes to colo would apply at once.
        if (lua_draw_hook) lua_draw_hook(1, c);
        set_gl_colour_packed(colo);
        if (!shape_list || k.last_bead < k.first_bead) continue;
        int first = k.first_bead, last = k.last_bead;
        // The frame of a bead needs a neighbour on each side, so the two ends of an open component
        // get no arrow.
        if (!k.closed) {
            first++;
            last--;
        }
        // ostep must be at least 1 for the loop to end. For beads 0 to 9 of a closed component,
        // ostart 1 and ostep 3 pick 1, 4 and 7.
        for (int b = first + ostart; b <= last; b += ostep) {
            const Point& p = model::bead_positions[b];
            glPushMatrix();
            glTranslated(p.x, p.y, p.z);
            multiply_bead_frame_view_out(b);
            // Moves along z of the bead frame, towards the viewer: with h = 0.5 and ooffset 0 the
            // arrow floats 0.6 above the bead. Doing this before the scale keeps oscale from
            // changing the distance.
            glTranslated(0, 0, 1.2 * h + ooffset);
            glScaled(oscale, oscale, oscale);
            glCallList(shape_list);
            glPopMatrix();
        }
    }
}

void draw_attitude_arrow(int c) {
    if (c < 0 || c >= model::component_count) return;
    const Component& k = model::component_table[c];
    const int n = k.last_bead - k.first_bead + 1;
    // Two points or fewer do not fix a set of axes; the test also keeps an empty component from
    // reaching the division by n.
    if (n <= 2) return;
    Point centroid;
    for (int b = k.first_bead; b <= k.last_bead; b++) centroid = plus(centroid, model::bead_positions[b]);
    centroid = scaled(centroid, 1.0 / n);
    Point axis1 = z_axis, axis2;
    align_bead_range(axis1, axis2, k.first_bead, k.last_bead, centroid);
    draw_arrow(centroid, axis1, prm::nsegments, prm::fscale, 7, 22, 42, 12);
}

void draw_background_image() {
    if (!core::graphics_on || !bgimage_texture) return;
    // The z of the lower left corner serves all four corners. The zoom applies first and the
    // offset after it: z 1 with zoom 2 and offset -6 gives -4.
    const double z = bgimage_zoom * bgimage_lower_left.z + bgimage_z_offset;
    const double x0 = bgimage_lower_left.x * bgimage_zoom, y0 = bgimage_lower_left.y * bgimage_zoom;
    const double x1 = bgimage_upper_right.x * bgimage_zoom, y1 = bgimage_upper_right.y * bgimage_zoom;
    // Under GL's default texture mode the current colour multiplies the texture, so white leaves
    // the image unchanged.
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, bgimage_texture);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex3d(x0, y0, z);
    glTexCoord2d(1, 0);
    glVertex3d(x1, y0, z);
    glTexCoord2d(1, 1);
    glVertex3d(x1, y1, z);
    glTexCoord2d(0, 1);
    glVertex3d(x0, y1, z);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

namespace {

unsigned int texture_from_rgb(const unsigned char* rgb, int width, int height) {
    unsigned int id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The rows are packed without padding: 5 pixels take 15 bytes, and GL's default alignment of 4
    // would step 16 and shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only level 0 is uploaded, so the filter must be one without mipmaps, or the texture would be
    // incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return id;
}

}  // namespace

bool load_skybox() {
    static const char* const kFaces[6] = {"up.ppm", "dn.ppm", "bk.ppm", "ft.ppm", "lf.ppm", "rt.ppm"};
    for (int k = 0; k < 6; k++) {
        int width = 0, height = 0;
        unsigned char* rgb = read_raw_pnm(kFaces[k], &width, &height);
        // Stops at the first face that cannot be read. Faces already replaced stay so, and
        // skybox_loaded keeps its former value.
        if (!rgb) return false;
        // Without graphics the files are still read, so a missing one is noticed, but no texture
        // is made.
        if (core::graphics_on) {
            if (skybox_textures[k]) glDeleteTextures(1, &skybox_textures[k]);
            skybox_textures[k] = texture_from_rgb(rgb, width, height);
        }
        // The buffer belongs to this function; GL has made its own copy by now.
        std::free(rgb);
    }
    skybox_loaded = 1;
    return true;
}

void draw_background_layer() {
    if (!core::graphics_on) return;
    glPushAttrib(GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
    // With the test off, GL does not write depth either, so whatever is drawn later covers the
    // image regardless of its z.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    draw_background_image();
    glPopAttrib();
}

void draw_backdrop() {
    if (!core::graphics_on) return;
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    // Counter-clockwise from the lower left, just in front of the far plane; the colours follow
    // the same order.
    const Point window[4] = {{0, 0, 0.999},
                             {(double)width, 0, 0.999},
                             {(double)width, (double)height, 0.999},
                             {0, (double)height, 0.999}};
    for (int k = 0; k < 4; k++) unproject_from_window(backdrop_corners[k], window[k]);
    // Drawn at the same window points in normalised device coordinates, so that the
    // polygon fills the window whatever model transform the overlay pass runs under.
    const double ndc[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_POLYGON);
    for (int k = 0; k < 4; k++) {
        const unsigned int c = backdrop_colours[k];
        glColor4ub(c & 0xff, c >> 8 & 0xff, c >> 16 & 0xff, c >> 24 & 0xff);
        // Maps window depth 0.999 from the range 0 to 1 onto -1 to 1, which gives 0.998. Both
        // matrices are the identity here, so the value reaches GL unchanged.
        glVertex3d(ndc[k][0], ndc[k][1], 2 * 0.999 - 1);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// ---------------------------------------------------------------------------
// Commands

namespace {

COMMAND_HANDLER(drop_handler) {
    if (nargs < 1) return;
    const char* option = words[1];
    if (is_abbreviation_of(option, "all")) return;
    // The first test protects the read of the second character when the option is empty. The
    // second letter picks the corner: `ca` is the lower left, `cb` the lower right, `cc` the upper
    // right and `cd` the upper left.
    if (!option[0] || option[1] < 'a' || option[1] > 'd') {
        report_message("!Bad value for index.");
        return;
    }
    const int corner = option[1] - 'a';
    if (option[0] == 'c') {
        if (nargs < 2) return;
        int red, green, blue;
        if (!parse_colour_spec(words[2], &red, &green, &blue, nullptr)) return;
        // A grey of the mean brightness replaces the colour in anaglyph mode: 255, 128, 1 becomes
        // 128 in each channel.
        if (anaglyph_on) red = green = blue = (red + green + blue) / 3;
        backdrop_colours[corner] = 0xff000000u | (unsigned)blue << 16 | (unsigned)green << 8 | (unsigned)red;
        prm::dirty = 1;
    } else if (option[0] == 'p') {
        backdrop_corners[corner] = Point{doubles[1], doubles[2], doubles[3]};
        prm::dirty = 1;
    } else {
        report_message("!Unknown option.");
    }
}

COMMAND_HANDLER(special_handler) {
    // Has to come before the general case, which would look `grz` up as a show option.
    if (nargs == 2 && std::strcmp(words[1], "grz") == 0) {
        // doubles starts at the first argument while words starts at the command itself, so
        // doubles[1] is the number after `grz`.
        grz = doubles[1];
        print_printf("grz set to %f\n", grz);
        prm::dirty = 1;
        return;
    }
    trace_show_word(args.word(1), nargs);
    set_show_mask(args.word(1));
}

COMMAND_HANDLER(grid_handler) {
    // Without an argument the square grid returns to height 0.
    grid_height = nargs >= 1 ? doubles[0] : 0;
    prm::dirty = 1;
}

}  // namespace

void register_specials_commands() {
    register_command("drop,backdrop", drop_handler);
    register_command("special,spec,spe", special_handler);
    register_command("grid", grid_handler);
    // The clip plane code draws its grid through this pointer, so the signature of
    // draw_square_grid must keep matching it.
    clip_plane_grid_drawer = draw_square_grid;
    register_display_option_commands();
}

// Clears the flag alone; the key colour in bgimage_key_rgb is kept.
void reset_bgimage_alpha_key() { bgimage_alpha_key = 0; }
