/*
 * Draws one frame of the 4-D layer and carries out the command that chooses its parts. The frame
 * routine settles the drawing style first, since the steps after it test that style, then sends
 * the stored surface through the drawing hooks, and adds the companions only when graphics are on.
 * Surface records and axis tips come already projected from the shared spun surface, while the
 * cube's corners are projected afresh on each call. The colour and lighting helpers do nothing
 * without graphics, so the surface can still reach an exporter when graphics are off.
 */
#include "fourd/scene.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "fourd/colouring.h"
#include "fourd/exports.h"
#include "fourd/fourd_panel.h"
#include "fourd/polytopes.h"
#include "fourd/rotation_4d.h"
#include "fourd/spun_surface.h"
#include "model/bead_store.h"
#include "render/component_colours.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "render/tube_surface.h"
#include "render/view.h"

using namespace fourd;

namespace fourd {
int axis_label_font_4d = 4;
int polytope_index_4d = 0;
int sine_bead_count_4d = 0;
double sine_phase_increment_4d = 0.1;
}  // namespace fourd

namespace {

bool lighting_is_on() { return core::graphics_on && glIsEnabled(GL_LIGHTING); }

void lighting(bool on) {
    if (!core::graphics_on) return;
    if (on)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

// Red sits in the lowest byte and alpha in the highest: 0xffaa8844 gives red 0x44, green 0x88,
// blue 0xaa and alpha 0xff.
void set_packed_colour(uint32_t packed) {
    if (core::graphics_on)
        glColor4ub(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff, (packed >> 24) & 0xff);
}

void set_colour(double r, double g, double b) {
    if (core::graphics_on) glColor3d(r, g, b);
}

// The colour function at (hue, saturation, value), as the current GL colour.
void set_hsv_colour(double hue, double saturation, double value) {
    double r = 0, g = 0, b = 0;
    render::colour_function(&r, &g, &b, hue, saturation, value);
    set_colour(r, g, b);
}

// The normal of the lines: the third column of the view rotation.
Point view_normal() {
    const Matrix4& m = render::view_rotation_matrix;
    return Point{m.m[8], m.m[9], m.m[10]};
}

// A record's primitive for the line and polygon styles.
enum class Primitive { none, polygon_back_normal, polygon, strip, loop };
struct StyleRow {
    Primitive primitive;
    int corners[4];  // the corners in drawing order, -1 after the last
    bool lighting_off;
};

// Styles 11 to 15 and 17 share the rows of 1 to 5 and 7, but 0 and 10 differ: 0 is lit and sends a
// normal, 10 is unlit and sends none. A style without a row gets Primitive::none, on which
// draw_spun_knot returns before it touches the lighting.
StyleRow style_row(int style) {
    switch (style) {
        case 0: return {Primitive::polygon_back_normal, {0, 3, 2, 1}, false};
        case 1:
        case 11: return {Primitive::strip, {0, 1, 2, -1}, true};
        case 2:
        case 12:
        case 5:
        case 15: return {Primitive::strip, {0, 1, -1, -1}, true};
        case 3:
        case 13: return {Primitive::strip, {1, 2, -1, -1}, false};
        case 4:
        case 14: return {Primitive::loop, {0, 1, 2, 3}, true};
        case 7:
        case 17: return {Primitive::loop, {0, 1, 2, -1}, true};
        case 10: return {Primitive::polygon, {0, 3, 2, 1}, true};
        case 102: return {Primitive::strip, {0, 1, 2, -1}, false};
        default: return {Primitive::none, {-1, -1, -1, -1}, false};
    }
}

// The begin and end switches must name the same primitives, or a hook would be left open; none
// returns before anything is begun. The normal goes out before the vertices because, as in GL, it
// applies to those that follow.
void emit_record(const SpinSegment4ds& r, const StyleRow& row) {
    switch (row.primitive) {
        case Primitive::polygon_back_normal:
        case Primitive::polygon: hook_begin_polygon(); break;
        case Primitive::strip: hook_begin_line_strip(); break;
        case Primitive::loop: hook_begin_line_loop(); break;
        case Primitive::none: return;
    }
    if (row.primitive == Primitive::polygon_back_normal) hook_normal(r.back_normal);
    for (int k = 0; k < 4 && row.corners[k] >= 0; k++) hook_vertex(r.projected[row.corners[k]]);
    switch (row.primitive) {
        case Primitive::polygon_back_normal:
        case Primitive::polygon: hook_end_polygon(); break;
        case Primitive::strip: hook_end_line_strip(); break;
        case Primitive::loop: hook_end_line_loop(); break;
        case Primitive::none: break;
    }
}

// Style 28's sine curve of beads and cylinders on the flat sheet, turned with the view.
void draw_sine_beads() {
    const int n = sine_bead_count_4d;
    const double step = sine_phase_increment_4d, phi0 = 0;
    const Point base = render::breakup_origin, ex = render::breakup_x_hat, ey = render::breakup_y_hat;
    const Matrix4& m = render::view_rotation_matrix;
    Point previous{};
    for (int k = 0; k < n; k++) {
        // The phase runs downwards from 0 and h stays between 0 and 5: with a step of 0.1 the
        // first bead has h = 2.5 and the second, at phi = -0.1, about 2.25.
        const double phi = phi0 - k * step, h = 2.5 * std::sin(phi) + 2.5;
        const Point flat{base.x + ex.x * (phi - phi0) + ey.x * h, base.y + ex.y * (phi - phi0) + ey.y * h,
                         base.z + ex.z * (phi - phi0) + ey.z * h};
        // the columns of the rotation's 3 x 3 part, weighted by the coordinates
        const Point p{m.m[0] * flat.x + m.m[4] * flat.y + m.m[8] * flat.z,
                      m.m[1] * flat.x + m.m[5] * flat.y + m.m[9] * flat.z,
                      m.m[2] * flat.x + m.m[6] * flat.y + m.m[10] * flat.z};
        double hue = h * 4 * prm::p4dhmult + prm::p4dhue;
        const HueMap4d& map = hue_map_4d;
        if (map.on) {
            // Heights outside d0 to d1 take the end hues and those between are interpolated: with
            // d0 = 0, d1 = 5, h0 = 0 and h1 = 100, h = 2.5 gives hue 50.
            if (h < map.d0)
                hue = map.h0;
            else if (h > map.d1)
                hue = map.h1;
            else
                hue = (h - map.d0) * (map.h1 - map.h0) / (map.d1 - map.d0) + map.h0;
        }
        set_hsv_colour(hue, prm::p4dsat, 1);
        if (k == 0)
            draw_bead_sphere(p, prm::bradius);
        else
            draw_cylinder_between(previous, p, prm::cradius);
        previous = p;
    }
}

// Styles 8, 18 and 28: one smooth tube through the first corners of the records, the
// visible byte read as a kind code (files may carry kinds 2 to 5).
void draw_bead_tube(const SpunSurface& s) {
    if (s.style == 28) draw_sine_beads();
    const int n = s.count;
    const SpinSegment4ds* r = s.records.data();
    // Each case moves i on by itself, by one to three records, because a marker can be followed by
    // records that belong to it; a new case must advance i too, or the loop never ends.
    for (int i = 0; i < n;) {
        switch (r[i].visible) {
            case 2:
                set_surface_pass(1);
                // Skipping the marker and two more records keeps the marker out of the next tube
                // piece: with the marker at 0, i becomes 3 and an ordinary record there uses
                // records 1, 2 and 3.
                i += 3;
                break;
            case 3: i += 1; break;
            case 4:
                if (i + 1 < n) {
                    set_packed_colour(r[i + 1].colour);
                    draw_bead_sphere(r[i + 1].projected[0], prm::bradius);
                }
                i += 2;
                break;
            case 5:
                if (i + 2 < n) {
                    // The record after the marker is no position: its first corner holds hue,
                    // saturation and value, and the bead sits at the record after that.
                    const vector4& c = r[i + 1].corner[0];
                    set_hsv_colour(c.x, c.y, c.z);
                    draw_bead_sphere(r[i + 2].projected[0], prm::bradius);
                }
                i += 3;
                break;
            default:
                // The window slides by one record, so successive pieces share two points, and each
                // piece takes the middle record's colour. The first two records can only start a
                // window. A visible byte of 0 also lands here, so this tube does not skip hidden
                // records as the loop of draw_spun_knot does.
                if (i >= 2) {
                    set_packed_colour(r[i - 1].colour);
                    add_bezier_tube_rings_through(r[i - 2].projected[0], r[i - 1].projected[0],
                                                  r[i].projected[0]);
                }
                i += 1;
                break;
        }
    }
}

}  // namespace

void draw_spun_knot() {
    const SpunSurface& s = spun_surface;
    const int style = s.style;
    if (style == 8 || style == 18 || style == 28) {
        draw_bead_tube(s);
        return;
    }
    const StyleRow row = style_row(style);
    if (row.primitive == Primitive::none) return;
    const bool was_lit = lighting_is_on();
    if (row.lighting_off) lighting(false);
    const bool record_colours = style != 0;
    const bool wire_frame = style == 102;
    for (int i = 0; i < s.count; i++) {
        const SpinSegment4ds& r = s.records[i];
        if (!r.visible) continue;
        if (record_colours) set_packed_colour(r.colour);
        emit_record(r, row);
        if (wire_frame) write_wireframe_lines(r);
    }
    // Style 10 ends with lighting on even if it was off before; the other unlit styles put back
    // the earlier state.
    if (style == 10)
        lighting(true);
    else if (row.lighting_off)
        lighting(was_lit);
}

void draw_suspended_knot() {
    SpunSurface& s = spun_surface;
    // The stored triangles are reused until they are marked invalid or the bead count changes.
    // Beads that move without a change of count are not noticed here, so such a move needs
    // suspension_valid cleared.
    if (!s.suspension_valid || s.suspension_bead_count != model::bead_count) suspend_knot_in_4d_aux();
    if (!s.suspension_valid) return;
    const Point& north = s.poles[0];
    const Point& south = s.poles[1];
    auto triangle = [](const Point& normal, const Point& a, const Point& b, const Point& c) {
        hook_begin_polygon();
        hook_normal(normal);
        hook_vertex(a);
        hook_vertex(b);
        hook_vertex(c);
        hook_end_polygon();
    };
    // Each edge gives four triangles, a front and a back towards each pole. The back swaps the
    // edge's ends, so that its winding turns round together with its normal.
    for (const Segment4ds& e : s.suspension) {
        triangle(e.north_normal, e.first, e.second, north);
        triangle(e.north_back_normal, e.second, e.first, north);
        triangle(e.south_normal, e.second, e.first, south);
        triangle(e.south_back_normal, e.first, e.second, south);
    }
}

// The 32 edges come from 8 corners at each of two heights: twice 12 for the two cubes (8 in loops,
// 4 in strips), then 8 that join equal corners across w.
void draw_hyper_cube() {
    const double s = prm::p4dw;
    hook_normal(view_normal());
    // the corners of the cube (+-s, +-s, +-s) at height w, in the order of two loops
    const double square[4][2] = {{s, s}, {-s, s}, {-s, -s}, {s, -s}};
    auto corner = [&](int k, double z, double w) {
        Point p;
        project_to_3D(p, vector4{square[k][0], square[k][1], z, w});
        return p;
    };
    for (int half = 0; half < 2; half++) {
        const double w = half == 0 ? s : -s;
        if (half == 0)
            set_colour(0, 0, 1);
        else
            set_colour(1, 0, 0);
        for (double z : {s, -s}) {
            hook_begin_line_loop();
            for (int k = 0; k < 4; k++) hook_vertex(corner(k, z, w));
            hook_end_line_loop();
        }
        for (int k = 0; k < 4; k++) {
            hook_begin_line_strip();
            hook_vertex(corner(k, s, w));
            hook_vertex(corner(k, -s, w));
            hook_end_line_strip();
        }
    }
    set_colour(0, 1, 0);
    for (double z : {s, -s})
        for (int k = 0; k < 4; k++) {
            hook_begin_line_strip();
            hook_vertex(corner(k, z, s));
            hook_vertex(corner(k, z, -s));
            hook_end_line_strip();
        }
}

void draw_4d_axes() {
    lighting(false);
    hook_normal(view_normal());
    const Point origin{0, 0, 0};
    for (int k = 0; k < 4; k++) {
        set_hsv_colour(90.0 * k, 0.7, 1);
        const Point& tip = spun_surface.axis_tips[k];
        hook_begin_line_strip();
        hook_vertex(origin);
        hook_vertex(tip);
        hook_end_line_strip();
        if (core::graphics_on) draw_panel_text(1, axis_label_font_4d, axis_labels_4d[k], tip.x, tip.y, tip.z);
    }
    lighting(true);
}

void draw_4d_scene() {
    SpunSurface& s = spun_surface;
    derive_4d_drawing_style();
    // When the export can't begin, the frame goes on as style 1 and the closing block below is
    // skipped.
    if (s.style == 102 && !begin_wireframe_export()) s.style = 1;
    if (core::graphics_on) call_display_list(5);
    if (spin_display_flags & kShow4dSurface) {
        if (s.kind == kSurfaceSpun)
            draw_spun_knot();
        else if (s.kind == kSurfaceSuspension)
            draw_suspended_knot();
    }
    if (s.style == 102) {
        close_PostScript_line_segment_file();
        // The export is for a single frame: once its file is closed the style goes back to 1, and
        // the two flags ask for a new spin and a redraw.
        s.style = 1;
        s.needs_respin = 1;
        prm::dirty = 1;
    }
    if (!core::graphics_on) return;
    lighting(false);
    if (spin_display_flags & kShow4dCube) draw_hyper_cube();
    if (spin_display_flags & kShow4dPolytope) {
        call_display_list(7);
        lighting(true);
        load_polytope(polytope_index_4d);
        if (!(spin_display_flags & kShow4dAxes)) return;
    }
    if (spin_display_flags & kShow4dAxes) draw_4d_axes();
}

void set_drawing_mode_4d(const char* letters, const int* polytope_index) {
    enum { replace, add_to, toggle } how = replace;
    // Only a sign in first place counts; a later + or ~ falls to the default case and is reported.
    if (*letters == '+')
        how = add_to, letters++;
    else if (*letters == '~')
        how = toggle, letters++;
    int bits = 0;
    for (const char* c = letters; *c; c++) {
        switch (*c) {
            case 's': bits |= kShow4dSurface; break;
            case 'c': bits |= kShow4dCube; break;
            case 'a': bits |= kShow4dAxes; break;
            case 'p':
                bits |= kShow4dPolytope;
                if (polytope_index) polytope_index_4d = *polytope_index;
                break;
            default: report_printf("!Unknown drawing mode `%c', choose from (c a s p).", *c); break;
        }
    }
    // With the surface alone on (1), the letters sc give bits 3: replace and + both end at 3,
    // while ~ finds a listed bit on and clears both, giving 0. Empty text turns everything off,
    // but a bare + or ~ changes nothing.
    if (how == replace)
        spin_display_flags = bits;
    else if (how == add_to || !(spin_display_flags & bits))
        spin_display_flags |= bits;
    else
        spin_display_flags &= ~bits;
}

namespace {

enum class Option4d { axes, font, display, mrg };
constexpr OptionRow<Option4d> kOptions4d[] = {{"axes", Option4d::axes},
                                              {"axis", Option4d::axes},
                                              {"font", Option4d::font},
                                              {"display", Option4d::display},
                                              {"mrg", Option4d::mrg}};

COMMAND_HANDLER(fourd_options_command) {
    const std::optional<Option4d> option = args.option(1, kOptions4d, "!Unknown option.");
    if (!option) return;
    switch (*option) {
        case Option4d::axes:
            // The option word counts as well, so four labels make five arguments.
            if (args.count() != 5) {
                print_output_text("Needs four labels.\n");
                return;
            }
            set_4d_axis_labels(args.word(2), args.word(3), args.word(4), args.word(5));
            break;
        case Option4d::font: axis_label_font_4d = args.integer(2); break;
        case Option4d::display: {
            const int index = args.integer(3);
            set_drawing_mode_4d(args.word(2), args.count() >= 3 ? &index : nullptr);
            break;
        }
        case Option4d::mrg:
            sine_bead_count_4d = args.integer(2);
            sine_phase_increment_4d = args.real(3);
            print_printf("# segments in sine curve = %d, phase incr = %f\n", sine_bead_count_4d,
                         sine_phase_increment_4d);
            break;
    }
    prm::dirty = 1;
}

}  // namespace

void register_fourd_scene_commands() { register_command("4doptions,4dop", fourd_options_command); }
