/*
 * Supplies the functions that the tube-drawing hooks run for a quad and registers them as named
 * sets. Installing a set usually copies slots from the default hook table and then replaces the
 * few that make the style. While drawing, a begin function picks a colour or moves the corners in
 * place, the vertex and normal slots pass data on, and some end functions draw the whole quad
 * themselves from quad_corners and quad_normals. All of this communicates through globals, so
 * par_Npoly, drawing_component and the quad arrays must describe the current quad before its begin
 * function runs.
 */
#include "render/drawing_styles.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "render/textures.h"
#include "render/tube_surface.h"
#include "render/view.h"

using namespace render;

// ---------------------------------------------------------------------------
// Small vector helpers

static Point add(const Point& a, const Point& b) { return Point{a.x + b.x, a.y + b.y, a.z + b.z}; }
static Point sub(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }
static Point mul(const Point& a, double s) { return Point{a.x * s, a.y * s, a.z * s}; }
static Point cross(const Point& a, const Point& b) {
    Point out;
    point_cross(out, a, b);
    return out;
}
// A zero-length vector comes back unchanged instead of being divided by zero, so a quad with
// coincident corners yields a zero direction rather than NaN.
static Point unit(const Point& a) {
    const double len = point_length(a);
    return len > 0 ? mul(a, 1.0 / len) : a;
}

// ---------------------------------------------------------------------------
// Quad numbering

static int quad_side() { return prm::nsegments > 0 ? prm::par_Npoly % prm::nsegments : 0; }
// With nsegments 8, quad 19 lies on ring 19 / 8 = 2 and side 19 % 8 = 3. Both functions return 0
// when nsegments is not positive, which avoids a division by zero.
static int quad_ring() { return prm::nsegments > 0 ? prm::par_Npoly / prm::nsegments : 0; }
static bool first_side() { return quad_side() == 0; }

// Beads of the component being drawn (at least 1).
static int drawing_component_beads() {
    // The result is used as a divisor in the hue formulas, so a missing or empty component counts
    // as one bead.
    if (drawing_component < 0 || drawing_component >= model::component_count) return 1;
    const int n = component_bead_count(drawing_component);
    return n > 0 ? n : 1;
}
// Quad rings in one component, as a double so that the hue divisions that use it are not
// truncated: 10 beads with ncurve 6 make 60 rings.
static double rings_per_component() { return (double)drawing_component_beads() * prm::ncurve; }

// Centre of the ring the current band starts from (the previous ring of the sweep).
static Point band_first_ring_centre() {
    // Averages the ring's points. Without a ring table the untouched Point is returned, and the
    // sum below also relies on a new Point starting at zero.
    Point c;
    const int n = ring_table_sides;
    if (n <= 0 || !previous_ring_points) return c;
    for (int i = 0; i < n; i++) c = add(c, previous_ring_points[i]);
    return mul(c, 1.0 / n);
}

// The bead the band belongs to and the sample within it.
struct BandPosition {
    int bead = 0;
    int sample = 0;
    double u = 0;
};
static BandPosition band_position() {
    BandPosition p;
    const int ncurve = prm::ncurve > 0 ? prm::ncurve : 1;
    // Ring 0 does not start at sample 0 of the first bead: the numbering is shifted by ncurve / 2
    // - 1 samples, and a negative result wraps to the end of the closed component. With ncurve 6
    // and 10 beads, ring 0 gives -2, which wraps to 58: the component's tenth bead, sample 4, u =
    // 0.67.
    int a = quad_ring() - ncurve / 2 + 1;
    if (a < 0) a += drawing_component_beads() * ncurve;
    const int first = drawing_component >= 0 && drawing_component < model::component_count
                          ? model::component_table[drawing_component].first_bead
                          : 0;
    // The bead number is an index into the whole bead table, not one counted within the component.
    p.bead = first + a / ncurve;
    p.sample = a % ncurve;
    p.u = (double)p.sample / ncurve;
    return p;
}

// ---------------------------------------------------------------------------
// Colours

namespace render {
Point style_colour;
double style_hue = 0;
int style_colour_changes = 0;
}  // namespace render

// Called whether or not graphics is on, so the chosen colour can be read back without a GL
// context.
static void note_colour(double r, double g, double b, double hue) {
    style_colour = Point{r, g, b};
    style_hue = hue;
    style_colour_changes++;
}

// GL colour through the colour function.
static void gl_colour_from_hue(double hue) {
    double r = 0, g = 0, b = 0;
    colour_function(&r, &g, &b, hue, prm::saturation, prm::value);
    note_colour(r, g, b, hue);
    if (core::graphics_on) set_quad_colour(r, g, b);
}

// Material "knot" (diffuse, or the component of letter) from HSV.
static void knot_material_from_hsv(const char* letter, double hue, double saturation, double value) {
    // The RGB values are worked out here only for the record; the material itself is set from the
    // HSV numbers.
    double r = 0, g = 0, b = 0;
    colour_function(&r, &g, &b, hue, saturation, value);
    note_colour(r, g, b, hue);
    set_material_hsv("knot", letter, hue, saturation, value);
}

// Goes to the default table and not to the live hook_begin_polygon, because the broken set puts
// broken_begin in that slot and a call through it would recurse without end.
static void default_begin_polygon() { default_drawing_hooks.hook_begin_polygon(); }

// ---------------------------------------------------------------------------
// Breakup transforms

namespace render {
QuadTransform quad_breakup_hook = break_up_quad;
Point breakup_x_hat{1.5, 0, 0};
Point breakup_y_hat{0, 0.2, 0};
Point breakup_origin{-5, -5, 0};
double breakup_translation[3] = {0, 0, 0};
double breakup_rotation[3] = {0, 0, 0};
double breakup_scale[3] = {1, 1, 1};
double breakup_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace render

// All four corners move by the same vector, so the quad keeps its shape and separates from its
// neighbours. Four equal unit normals with broff 0.1 shift it by 0.4 along the normal.
void break_up_quad() {
    Point d;
    for (const Point& n : quad_normals) d = add(d, n);
    d = mul(d, prm::broff);
    for (Point& c : quad_corners) c = add(c, d);
}

// par0 = 0 leaves the quad on the tube and par0 = 1 puts it fully on the sheet, with a linear
// blend between. The corner order is (side, ring), (side+1, ring), (side+1, ring+1), (side,
// ring+1). With the start vectors, corner 0 of side 2, ring 10 has the sheet position (1.5*2 - 5,
// 0.2*10 - 5, 0) = (-2, -3, 0). The normals are not changed.
void unroll_quad() {
    break_up_quad();
    const int s = quad_side(), r = quad_ring();
    const int u[4] = {s, s + 1, s + 1, s};
    const int v[4] = {r, r, r + 1, r + 1};
    for (int k = 0; k < 4; k++) {
        const Point sheet = add(add(mul(breakup_x_hat, u[k]), mul(breakup_y_hat, v[k])), breakup_origin);
        quad_corners[k] = add(mul(sheet, prm::par0), mul(quad_corners[k], 1 - prm::par0));
    }
}

void squash_quad() {
    break_up_quad();
    for (Point& c : quad_corners) {
        // Points nearer the viewer spread out and farther ones draw in, while z stays as it is:
        // with v_dist 20, z = 10 doubles x and y, z = 0 keeps them and z = -20 halves them.
        const double f = prm::v_dist / (prm::v_dist - c.z);
        c.x *= f;
        c.y *= f;
    }
}

void transform_quad() {
    break_up_quad();
    // Taken as a copy, since the loop below overwrites corner 0 on its first pass while the later
    // corners still need the old origin.
    const Point c0 = quad_corners[0];
    const Point e1 = unit(sub(quad_corners[1], c0));
    const Point e2 = unit(sub(quad_corners[3], c0));
    const Point e3 = cross(e1, e2);
    const double* m = breakup_matrix;  // column-major: (row i, column j) at m[4 j + i]
    for (Point& p : quad_corners) {
        const Point q = sub(p, c0);
        // The corner's coordinates along the quad's own axes. The matrix acts on these, so its
        // translation part m[12] to m[14] moves the quad along its own edges and normal and not
        // along the world axes.
        const double a = point_dot(q, e1), b = point_dot(q, e2), c = point_dot(q, e3);
        const double x = m[0] * a + m[4] * b + m[8] * c + m[12];
        const double y = m[1] * a + m[5] * b + m[9] * c + m[13];
        const double z = m[2] * a + m[6] * b + m[10] * c + m[14];
        p = add(add(add(c0, mul(e1, x)), mul(e2, y)), mul(e3, z));
    }
    // The matrix may have turned the quad, so the old normals no longer fit; one normal computed
    // from the moved corners replaces all four and the quad is shaded flat.
    const Point n = unit(cross(sub(quad_corners[1], quad_corners[0]), sub(quad_corners[3], quad_corners[0])));
    for (Point& q : quad_normals) q = n;
}

// The view rotation is read at this moment and stays frozen in the matrix until the next call.
// Every call also replaces the breakup function in use, so changing a matrix piece switches to
// transform_quad.
void update_breakup_matrix() {
    quad_breakup_hook = transform_quad;
    Matrix4 m;
    matrix4_compose_transform(m, view_rotation_matrix, breakup_translation, breakup_rotation, breakup_scale);
    std::memcpy(breakup_matrix, m.data(), sizeof breakup_matrix);
    prm::dirty = 1;
}

void select_breakup_function(int kind) {
    switch (kind) {
        case 2: quad_breakup_hook = unroll_quad; break;
        // Goes through the update so that the matrix is rebuilt from the present view and pieces
        // at the same time as transform_quad is installed.
        case 3: update_breakup_matrix(); break;
        case 4: quad_breakup_hook = squash_quad; break;
        default: quad_breakup_hook = break_up_quad; break;
    }
}

static void print_breakup_sheet() {
    print_printf("xHat = (%.3f, %.3f, %.3f)\n", breakup_x_hat.x, breakup_x_hat.y, breakup_x_hat.z);
    print_printf("yHat = (%.3f, %.3f, %.3f)\n", breakup_y_hat.x, breakup_y_hat.y, breakup_y_hat.z);
    print_printf("origin = (%.3f, %.3f, %.3f)\n", breakup_origin.x, breakup_origin.y, breakup_origin.z);
    // Set here because the options that change a sheet vector end in this function and need a
    // redraw.
    prm::dirty = 1;
}

void run_breakup_option(const char* option, std::span<const double> numbers) {
    if (numbers.empty()) {
        report_message("!Command needs some parameters.");
        return;
    }
    // Missing numbers become 0 for the scale too: the option s with the single number 2 sets the
    // scale to (2, 0, 0), not to a uniform 2.
    auto number = [&](size_t i) { return i < numbers.size() ? numbers[i] : 0.0; };
    const Point p{number(0), number(1), number(2)};
    double* piece = nullptr;
    switch (option[0]) {
        // Returns at once, so choosing a function does not print the sheet.
        case 'f': select_breakup_function((int)numbers[0]); return;
        case 'o': breakup_origin = p; break;
        case 'x': breakup_x_hat = p; break;
        case 'y': breakup_y_hat = p; break;
        case 'r': piece = breakup_rotation; break;
        case 's': piece = breakup_scale; break;
        case 't': piece = breakup_translation; break;
        default: break;
    }
    if (piece) {
        piece[0] = p.x, piece[1] = p.y, piece[2] = p.z;
        update_breakup_matrix();
        return;
    }
    print_breakup_sheet();
}

// Writes the identity matrix directly instead of calling update_breakup_matrix, which would
// install transform_quad and mix in the view rotation.
void reset_breakup_settings() {
    quad_breakup_hook = break_up_quad;
    breakup_x_hat = Point{1.5, 0, 0};
    breakup_y_hat = Point{0, 0.2, 0};
    breakup_origin = Point{-5, -5, 0};
    for (int i = 0; i < 3; i++) breakup_translation[i] = 0, breakup_rotation[i] = 0, breakup_scale[i] = 1;
    // In a 4 by 4 matrix stored flat, the diagonal entries are 0, 5, 10 and 15, the multiples of
    // 5.
    for (int i = 0; i < 16; i++) breakup_matrix[i] = i % 5 == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Textures

namespace render {
double quad_texture_coords[4][2];
int texture_corner_index = 0;
}  // namespace render

// Neighbouring quads share their edge coordinates, because each starts at its own side and ring
// times the step. For side 3 and ring 2, s runs from 3 to 4 steps around and t from 2 to 3 steps
// along, listed in the same corner order as unroll_quad uses.
void compute_quad_texture_coords() {
    texture_corner_index = 0;
    const double s0 = quad_side() * texture_step_around, s1 = s0 + texture_step_around;
    const double t0 = quad_ring() * texture_step_along, t1 = t0 + texture_step_along;
    const double st[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    std::memcpy(quad_texture_coords, st, sizeof st);
}

// Counts vertices to know which corner it has, so a quad must send exactly four, in corner order,
// after the index was restarted. The coordinate goes out before the vertex because OpenGL attaches
// the current texture coordinate to a vertex when the vertex is issued.
static void texture_vertex(const Point& p) {
    if (core::graphics_on) glTexCoord2dv(quad_texture_coords[texture_corner_index]);
    texture_corner_index = (texture_corner_index + 1) % 4;
    default_drawing_hooks.hook_vertex(p);
}

// ---------------------------------------------------------------------------
// Begin-quads and end-quads functions of the styles

// The work of the begin-quads functions below before their polygon: what a batch of
// quads does for each of them (drawing_hooks.h).
static void break_up_buffered_quad() { quad_breakup_hook(); }
// The colour changes once per ring, but the breakup must run for every quad, so it stays outside
// the side test. The hue covers the full circle over the component: ring 15 of 60 gets 90 degrees.
static void spectrum_broken_work() {
    if (first_side()) gl_colour_from_hue(quad_ring() * 360.0 / rings_per_component());
    quad_breakup_hook();
}
// The same ramp as the broken spectrum, but it spans tube_hue_range degrees instead of 360.
static void spectrum_colour() {
    if (first_side()) gl_colour_from_hue(quad_ring() * tube_hue_range / rings_per_component());
}

// The corners are changed in place before the polygon opens, so the move shows only if the
// vertices are sent from quad_corners after this call.
static void broken_begin() {
    break_up_buffered_quad();
    default_begin_polygon();
}

static void textured_broken_begin() {
    quad_breakup_hook();
    texture_coordinate_hook();
    default_begin_polygon();
}

static void texture_begin() {
    texture_coordinate_hook();
    default_begin_polygon();
}

static void spectrum_broken_begin() {
    spectrum_broken_work();
    default_begin_polygon();
}

// The random offset of up to 20 degrees is drawn only on side 0, so the quads of one ring share a
// hue; drawing it for each quad would speckle the ring.
static void random_hue_broken_begin() {
    if (first_side())
        knot_material_from_hsv(nullptr, quad_ring() * 360.0 / rings_per_component() + random_uniform(-20, 20),
                               prm::saturation, prm::value);
    quad_breakup_hook();
    default_begin_polygon();
}

static void spectrum_begin() {
    spectrum_colour();
    default_begin_polygon();
}

static void material_hue_begin() {
    if (first_side())
        knot_material_from_hsv(nullptr, quad_ring() * 360.0 / rings_per_component(), prm::saturation,
                               prm::value);
    default_begin_polygon();
}

// Hue from the ring centre's distance to the origin, 36 degrees per unit: distance 5 gives 180,
// and the circle closes at distance 10.
static void distance_hue_begin() {
    if (first_side()) gl_colour_from_hue(36 * point_length(band_first_ring_centre()));
    default_begin_polygon();
}

static void position_colour_begin() {
    if (first_side()) {
        const Point c = band_first_ring_centre();
        // Maps a position to a colour part: x = -2 with rnoffset 5 and rnscale 0.1 gives red 0.3.
        // Nothing limits the result to 0..1 here, so the recorded colour can lie outside that
        // range.
        const double r = (c.x + prm::rnoffset) * prm::rnscale, g = (c.y + prm::rnoffset) * prm::rnscale,
                     b = (c.z + prm::rnoffset) * prm::rnscale;
        note_colour(r, g, b, 0);
        if (core::graphics_on) glColor3d(r, g, b);
    }
    default_begin_polygon();
}

static void angle_hue_begin() {
    if (first_side()) {
        const Point c = band_first_ring_centre();
        // par1 scales the angle about the z axis in degrees, par0 adds hue per unit of distance
        // and par2 is a constant offset. A centre at (0, 2, 0) with par1 = 1, par0 = 10 and par2 =
        // 5 gives 90 + 20 + 5 = 115.
        const double hue =
            std::atan2(c.y, c.x) * 180 / M_PI * prm::par1 + point_length(c) * prm::par0 + prm::par2;
        knot_material_from_hsv(nullptr, hue, prm::saturation, prm::value);
    }
    default_begin_polygon();
}

// Works from the bead and not from the ring, so it has no side test and sets the material for
// every quad.
static void turning_sense_begin() {
    const int b = drawing_bead >= 0 && drawing_bead < model::bead_count ? drawing_bead : 0;
    if (model::bead_count > 0) {
        const Point& bp = model::bead_positions[b];
        Point d = sub(model::bead_positions[model::bead_next[b]], bp);
        d.z = 0;
        // A positive z means that the step to the next bead runs anticlockwise about the z axis,
        // seen from positive z. From (1, 0, 0) to (0, 1, 0) the step is (-1, 1, 0) and z is 1, so
        // hstart is used; the other sense gets the opposite hue.
        const double hue = cross(bp, d).z > 0 ? prm::hstart : prm::hstart + 180;
        knot_material_from_hsv(nullptr, hue, prm::saturation, prm::value);
    }
    default_begin_polygon();
}

// An index out of range or an absent force table counts as no force, so the caller can draw
// without special cases.
static double force_length(int b) {
    return b >= 0 && b < model::bead_count && model::bead_forces ? point_length(model::bead_forces[b]) : 0;
}

static void force_begin() {
    if (first_side() && model::bead_count > 0) {
        const BandPosition p = band_position();
        // Keeps the index inside the bead tables, because bead_next is read with it below without
        // a check of its own.
        const int b = p.bead < model::bead_count ? p.bead : model::bead_count - 1;
        const double f0 = force_length(b), f1 = force_length(model::bead_next[b]);
        // Blends the forces of the two beads by the position between them, then divides by fmax:
        // forces 2 and 4 at u = 0.5 with fmax 6 give 0.5. An fmax of 0 counts as no force, which
        // avoids the division.
        const double f = prm::fmax != 0 ? ((1 - p.u) * f0 + p.u * f1) / prm::fmax : 0;
        // The ramp runs from black at f = 0 through a half-saturated hue 22 at f = 0.5 to white at
        // f = 1, where the saturation reaches 0.
        knot_material_from_hsv("e", 44 * f, 1 - f, f);
    }
    default_begin_polygon();
}

static void outline_begin() {
    note_colour(0x44 / 255.0, 0x99 / 255.0, 1.0, 0);
    if (core::graphics_on) glColor4ub(0x44, 0x99, 0xFF, 0xFF);
    hook_begin_line_loop();
}

static void outline_end() {
    hook_end_line_loop();
    // In debug mode one quad per ring is labelled at the mean of its corners with its bead and
    // sample, which makes the shift in band_position visible.
    if (prm::Debug && first_side() && core::graphics_on) {
        const BandPosition p = band_position();
        Point c;
        for (const Point& q : quad_corners) c = add(c, q);
        c = mul(c, 0.25);
        char label[32];
        std::snprintf(label, sizeof label, "%d %d", p.bead, p.sample);
        draw_text_8x13_at(label, c.x, c.y, c.z);
    }
}

// The quad is completed through the default function first; then one arrow per ring is added at
// corner 0 along that corner's normal.
static void normal_arrow_end() {
    default_drawing_hooks.hook_end_quads();
    if (first_side())
        draw_arrow(quad_corners[0], quad_normals[0], prm::nsegments, prm::nscale, 7.0, 22.0, 42.0, 12.0);
}

static void flat_end() {
    const Point e1 = sub(quad_corners[1], quad_corners[0]);
    const Point e3 = sub(quad_corners[3], quad_corners[0]);
    // Overwrites the shared normals: entry 0 becomes the face normal, whose length is the area
    // spanned by the two edges and not 1, and entries 1 and 3 become the edges themselves. Code
    // that runs later for the same quad no longer finds the smooth normals.
    quad_normals[0] = cross(e1, e3);
    quad_normals[1] = e1;
    quad_normals[3] = e3;
    // The default table is called directly, because this style's live begin, vertex and normal
    // slots do nothing.
    const DrawingHookTable& d = default_drawing_hooks;
    d.hook_begin_quads();
    d.hook_normal(quad_normals[0]);
    for (const Point& c : quad_corners) d.hook_vertex(c);
    d.hook_end_quads();
}

// Corners 0 and 1 lie on one ring and corners 2 and 3 on the next. Averaging each pair makes the
// facets visible around the tube while the shading still varies smoothly along it.
static void half_flat_end() {
    const Point na = mul(add(quad_normals[0], quad_normals[1]), 0.5);
    const Point nb = mul(add(quad_normals[2], quad_normals[3]), 0.5);
    const DrawingHookTable& d = default_drawing_hooks;
    d.hook_begin_quads();
    d.hook_normal(na);
    d.hook_vertex(quad_corners[0]);
    d.hook_vertex(quad_corners[1]);
    d.hook_normal(nb);
    d.hook_vertex(quad_corners[2]);
    d.hook_vertex(quad_corners[3]);
    d.hook_end_quads();
}

// ---------------------------------------------------------------------------
// SE

namespace render {
double se_linear = 0;
double se_quadratic = 1;
double se_ambient = 0;
int se_clamp = 0;
double se_maxdist = 1e6;
}  // namespace render

void set_se_parameters(const SeParameters& p) {
    if (p.linear && *p.linear >= 0) se_linear = *p.linear;
    if (p.quadratic && *p.quadratic >= 0) se_quadratic = *p.quadratic;
    if (p.ambient && *p.ambient >= 0) se_ambient = *p.ambient;
    if (p.clamp) se_clamp = *p.clamp;
    // Kept squared, so the printout takes the root: the start value 1e6 is shown as 1000.00.
    // se_vertex_colour does not read it.
    if (p.maxdist) se_maxdist = *p.maxdist * *p.maxdist;
    print_printf(
        "Rendering parameters set to:\nlinear = %f, quadratic = %f, ambient = %f,\nclamp = %d, maxdist = "
        "%.2f "
        "(not used)\n",
        se_linear, se_quadratic, se_ambient, se_clamp, std::sqrt(se_maxdist));
}

// Every call loops over all beads of all components, so the cost of a picture grows with corners
// times beads. Nothing tests whether other parts of the tube block the light.
Point se_vertex_colour(const Point& x, const Point& n) {
    Point k;
    if (drawing_component >= 0 && drawing_component < model::component_count) {
        const double* rgb = model::component_table[drawing_component].rgb;
        k = mul(Point{rgb[0], rgb[1], rgb[2]}, se_ambient);
    }
    for (int c = 0; c < model::component_count; c++) {
        const double* rgb = model::component_table[c].rgb;
        for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++) {
            const Point d = sub(model::bead_positions[b], x);
            const double q = point_dot(d, n);
            // A bead behind the surface gives no light. The test also drops a bead exactly at x,
            // whose zero distance would be a divisor below.
            if (q <= 0) continue;
            const double len = point_length(d);
            // q / len is the cosine of the angle of incidence when n has unit length. With value
            // 1, linear 0 and quadratic 1, a bead 2 units straight along the normal adds 1/4 of
            // its colour.
            const double w = prm::value * (0.5 * se_linear / len + se_quadratic / (len * len)) * q / len;
            k = add(k, mul(Point{rgb[0], rgb[1], rgb[2]}, w));
        }
    }
    // Each part is cut separately and only from above, so a very bright corner shifts towards
    // white instead of keeping its hue.
    if (se_clamp) {
        if (k.x > 1) k.x = 1;
        if (k.y > 1) k.y = 1;
        if (k.z > 1) k.z = 1;
    }
    return k;
}

static void se_end() {
    // The colours already contain the light, and OpenGL ignores glColor as a source of shading
    // while lighting is on unless colour material is enabled. Once per component, at quad 0, is
    // enough.
    if (prm::par_Npoly == 0 && core::graphics_on) glDisable(GL_LIGHTING);
    if (core::graphics_on) glBegin(GL_POLYGON);
    for (int i = 0; i < 4; i++) {
        const Point c = se_vertex_colour(quad_corners[i], quad_normals[i]);
        // The four corners have different colours; the record keeps that of corner 0, so the
        // change counter rises by one per quad.
        if (i == 0) note_colour(c.x, c.y, c.z, 0);
        if (core::graphics_on) {
            glNormal3d(quad_normals[i].x, quad_normals[i].y, quad_normals[i].z);
            glColor3d(c.x, c.y, c.z);
            glVertex3d(quad_corners[i].x, quad_corners[i].y, quad_corners[i].z);
        }
    }
    if (core::graphics_on) glEnd();
}

// ---------------------------------------------------------------------------
// Skipping

static void skipping_begin() {
    // Quads repeat in groups: i are skipped, k drawn and j skipped. With i = 1, j = 2 and k = 3
    // the group has 6 quads, of which 1, 2 and 3 appear and 0, 4 and 5 do not.
    const int period = prm::i + prm::j + prm::k;
    const int c = period > 0 ? prm::par_Npoly % period : 0;
    const DrawingHookTable& d = default_drawing_hooks;
    if (c >= prm::i && c < prm::i + prm::k) {
        hook_end_quads = d.hook_end_quads;
        hook_vertex = d.hook_vertex;
        hook_normal = d.hook_normal;
        d.hook_begin_polygon();
    } else {
        // No polygon was opened for a skipped quad, so its normals, vertices and end must also go
        // nowhere. The slots are rewritten at every quad, since the previous one may have left the
        // other choice.
        hook_end_quads = no_plain_hook;
        hook_vertex = no_point_hook;
        hook_normal = no_point_hook;
    }
}

// ---------------------------------------------------------------------------
// The sets

static void colour_material(bool on) {
    // Colour material makes the current GL colour drive the lit material; the sets that colour
    // with the GL colour need it to show under lighting.
    if (!core::graphics_on) return;
    if (on)
        glEnable(GL_COLOR_MATERIAL);
    else
        glDisable(GL_COLOR_MATERIAL);
}

// Begin quads, end quads, vertex and normal from the default table; the others stay.
static void default_quad_slots() {
    // Install functions call this first and put in their own functions afterwards; in the other
    // order the defaults would overwrite the style. Slots not copied keep what the previous set
    // left in them.
    const DrawingHookTable& d = default_drawing_hooks;
    hook_begin_quads = d.hook_begin_quads;
    hook_end_quads = d.hook_end_quads;
    hook_vertex = d.hook_vertex;
    hook_normal = d.hook_normal;
}
static void default_polygon_slots() {
    hook_begin_polygon = default_drawing_hooks.hook_begin_polygon;
    hook_end_polygon = default_drawing_hooks.hook_end_polygon;
}
// Only the end-quads function draws.
static void end_quads_only(PlainHook end) {
    // The vertices and normals sent one by one are dropped, as the end function takes the finished
    // quad from quad_corners and quad_normals.
    hook_begin_quads = no_plain_hook;
    hook_end_quads = end;
    hook_vertex = no_point_hook;
    hook_normal = no_point_hook;
}

static void install_anormal() {
    default_quad_slots();
    default_polygon_slots();
    hook_end_quads = normal_arrow_end;
}
static void install_spectrum() {
    default_quad_slots();
    hook_begin_quads = spectrum_begin;
    colour_material(true);
}
static void install_forces() {
    default_quad_slots();
    hook_begin_quads = force_begin;
    // fmax = 0 asks for automatic scaling: the largest force at installation becomes full scale
    // and is stored in the parameter. Later forces are measured against that value until fmax is
    // set to 0 again and the set reinstalled.
    if (prm::fmax == 0) {
        double largest = 0;
        for (int b = 0; b < model::bead_count; b++)
            largest = std::fmax(largest, point_length(model::bead_forces[b]));
        prm::fmax = largest;
    }
}
static void install_broken() {
    default_quad_slots();
    hook_begin_quads = broken_begin;
    // The polygon slot gets the breakup too, so shapes opened through hook_begin_polygon run it as
    // well as the quads.
    hook_begin_polygon = broken_begin;
    hook_end_polygon = default_drawing_hooks.hook_end_polygon;
    broken_drawing = 1;
}
static void install_sbroken() {
    default_quad_slots();
    default_polygon_slots();
    hook_begin_quads = spectrum_broken_begin;
    broken_drawing = 1;
    colour_material(true);
}
static void install_newbroken() {
    default_quad_slots();
    default_polygon_slots();
    hook_begin_quads = random_hue_broken_begin;
    broken_drawing = 1;
}
static void install_tbroken() {
    default_quad_slots();
    default_polygon_slots();
    hook_begin_quads = textured_broken_begin;
    hook_vertex = texture_vertex;
    broken_drawing = 1;
}
static void install_t2broken() {
    default_quad_slots();
    default_polygon_slots();
    hook_begin_quads = textured_broken_begin;
    // Replaces whatever breakup function was chosen before, so this set draws the blend with the
    // flat sheet.
    quad_breakup_hook = unroll_quad;
    broken_drawing = 1;
}
static void install_texture() {
    default_quad_slots();
    hook_begin_quads = texture_begin;
    hook_vertex = texture_vertex;
    // texture_begin never runs this hook; the assignment matters to a broken set installed later,
    // which then does not inherit unroll_quad from t2broken.
    quad_breakup_hook = break_up_quad;
}
static void install_rnormal() {
    default_quad_slots();
    hook_begin_quads = position_colour_begin;
    colour_material(true);
}
static void install_snormal() {
    default_quad_slots();
    hook_begin_quads = distance_hue_begin;
    colour_material(true);
}
static void install_cnormal() {
    default_quad_slots();
    hook_begin_quads = material_hue_begin;
}
static void install_dnormal() {
    default_quad_slots();
    hook_begin_quads = outline_begin;
    hook_end_quads = outline_end;
}
static void install_circ() {
    default_quad_slots();
    hook_begin_quads = turning_sense_begin;
}
static void install_flat() { end_quads_only(flat_end); }
static void install_hflat() { end_quads_only(half_flat_end); }
static void install_se() {
    end_quads_only(se_end);
    // Selecting the style changes the background parameter itself and not just the hooks, so the
    // change outlives the set unless something else sets it.
    prm::background = 0;
    set_clear_colour(0);
}
static void install_enormal() {
    default_quad_slots();
    hook_begin_quads = angle_hue_begin;
}
// Fills no slots itself: the hooks and settings are whatever the script's commands leave behind.
static void install_shadow() { run_own_script("draw-shadow.pxs"); }
static void install_wshadow() { run_own_script("draw-wshadow.pxs"); }
static void install_skipping() {
    if (prm::i + prm::j + prm::k <= 0) {
        report_message("!i + j + k must be greater than zero.");
        // With i and j at 0 this makes a group of 102 quads that are all drawn, so the set stays
        // usable after the message.
        prm::k = 102;
    }
    // The vertex and normal slots need no setting here because skipping_begin assigns them at each
    // quad.
    hook_begin_quads = skipping_begin;
    hook_end_quads = no_plain_hook;
}

void register_drawing_style_sets() {
    struct Row {
        const char* name;
        void (*install)();
        int rank;
        bool keeps_name;
    };
    // Two names may share one install function, as bnormal and spectrum do; they differ only in
    // name and rank.
    static const Row rows[] = {
        {"anormal", install_anormal, kSetRankAnormal, false},
        {"bnormal", install_spectrum, kSetRankBnormal, false},
        {"spectrum", install_spectrum, kSetRankSpectrum, false},
        {"forces", install_forces, kSetRankForces, false},
        {"broken", install_broken, kSetRankBroken, false},
        {"sbroken", install_sbroken, kSetRankSbroken, false},
        {"newbroken", install_newbroken, kSetRankNewbroken, false},
        {"tbroken", install_tbroken, kSetRankTbroken, false},
        {"t2broken", install_t2broken, kSetRankT2broken, false},
        {"texture", install_texture, kSetRankTexture, false},
        {"rnormal", install_rnormal, kSetRankRnormal, false},
        {"snormal", install_snormal, kSetRankSnormal, false},
        {"cnormal", install_cnormal, kSetRankCnormal, false},
        {"dnormal", install_dnormal, kSetRankDnormal, false},
        {"circ", install_circ, kSetRankCirc, false},
        {"flat", install_flat, kSetRankFlat, false},
        {"SE", install_se, kSetRankSE, false},
        {"shadow", install_shadow, kSetRankShadow, true},
        {"wshadow", install_wshadow, kSetRankWshadow, true},
        {"hflat", install_hflat, kSetRankHflat, false},
        {"enormal", install_enormal, kSetRankEnormal, false},
        {"skipping", install_skipping, kSetRankSkipping, false},
    };
    for (const Row& row : rows) {
        DrawingFunctionSet set;
        set.install = row.install;
        set.keeps_name = row.keeps_name;
        drawing_function_sets().enter(row.name, set, row.rank);
    }
    // Pairs a begin function with the same work minus the opening of the polygon, for quads sent
    // in batches. The two must stay equivalent: work added only to the begin function would be
    // lost in a batch. Begin functions not listed here are not offered for batching by this code.
    allow_quad_batches(spectrum_begin, spectrum_colour);
    allow_quad_batches(broken_begin, break_up_buffered_quad);
    allow_quad_batches(spectrum_broken_begin, spectrum_broken_work);
}

// ---------------------------------------------------------------------------
// The set name around exports

static char saved_drawing_function_name[kDrawingFunctionNameSize] = "";

// There is one slot, so a second save replaces the first, while a restore leaves it filled and can
// be repeated. Only the name is kept: restoring selects the set anew and does not bring back hooks
// changed by hand. A blank slot leaves the current set in place.
void save_restore_drawing_function(int restore) {
    if (!restore) {
        std::snprintf(saved_drawing_function_name, sizeof saved_drawing_function_name, "%s",
                      drawing_function_name);
        return;
    }
    if (saved_drawing_function_name[0]) select_drawing_function(saved_drawing_function_name);
}
