/*
 * Holds several separate pieces of the renderer: the limits on tube sides and curve samples, the
 * emergency stop for drawing, an arrow built from polygons, a text export of beads and sticks, and
 * the OpenGL fog settings. The arrow goes out through the drawing hooks instead of direct GL
 * calls. Fog works on the GL state of the view window, so that window is made current before the
 * state is read or changed. The `bssdl` and `fog` commands reach their workers once
 * register_extras_commands has entered them.
 */
#include "render/extras.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "model/vector.h"
#include "physics/relaxation.h"
#include "render/drawing_hooks.h"
#include "render/primitives.h"
#include "render/tube_surface.h"

using namespace render;

namespace render {
int max_nseg = kDefaultMaxNseg;
int ncur_limit = 60;
int graphics_panic_flag = 0;
double open_component_hue_max = 254;
int shadow_component = 0;
unsigned int point_colour_packed = 0xffffffffu;
double line_width_setting = 1.0;
double line_width = 1.0;
double grid_height = 0;
}  // namespace render
// The first setting (at start-up) is silent.
static bool max_nseg_announced = false;

void set_max_nseg(int n) {
    if (n <= 2) {
        report_formatted_int("!the value of %d is unacceptable", n);
        return;
    }
    // `nsegments` is brought inside the new limit before the arrays are resized and the table is
    // rebuilt, so no side count above the arrays' capacity is left by then. With nsegments at 40,
    // a call with 24 leaves both values at 24. Since n is at least 3 here, 2 and n are valid
    // bounds for std::clamp.
    max_nseg = n;
    prm::nsegments = std::clamp(prm::nsegments, 2, n);
    allocate_tube_ring_arrays(n);
    compute_cross_section_table();
    if (max_nseg_announced) print_formatted_int("maximum allowable value for nseg set to %d\n", n);
    max_nseg_announced = true;
}

void set_max_ncur(int n) {
    if (n <= 0) return;
    ncur_limit = n;
    print_formatted_int("maximum allowable value for ncur set to %d\n", n);
}

void graphics_panic() {
    // view_window_display and glowing_display return at once while this is 0, so they draw nothing
    // more until it is switched on again.
    prm::Drawing = 0;
    stop_relaxation();
    graphics_panic_flag = 1;
    report_message("Graphics PANIC!  Setting parameter `Draw' to `off'.");
}

// ---------------------------------------------------------------------------
// Arrows through the drawing hooks

void draw_arrow(const Point& base, const Point& vector, int sides, double scale, double shaft,
                double head_radius, double head_length, double head_offset) {
    if (!core::graphics_on || sides < 1) return;
    const double length = point_length(vector);
    // A zero vector has no direction, and the division for the unit vector u below would fail.
    if (length == 0) return;
    // `ascale` sizes the thickness and the head only; the reach of the shaft is set by `scale`
    // times the vector.
    const double g = prm::ascale;
    const Point u = {vector.x / length, vector.y / length, vector.z / length};
    const Point tip = {base.x + scale * vector.x, base.y + scale * vector.y, base.z + scale * vector.z};
    // The head straddles the tip: head_offset of its length lies behind the tip and the rest in
    // front. With head_length 3, head_offset 1 and ascale 0.5, the apex is 1.0 beyond the tip and
    // the base of the cone 0.5 behind it.
    const double apex_step = (head_length - head_offset) * g, back_step = head_offset * g;
    const Point apex = {tip.x + apex_step * u.x, tip.y + apex_step * u.y, tip.z + apex_step * u.z};
    const Point head_base = {tip.x - back_step * u.x, tip.y - back_step * u.y, tip.z - back_step * u.z};
    Point x1, y1;
    // x1 and y1 become unit vectors at right angles to the shaft and to each other, the axes of
    // its circular cross-section.
    point_perpendicular(x1, vector);
    point_unit(x1, x1);
    point_cross(y1, x1, vector);
    point_unit(y1, y1);
    const double r = shaft * g;
    // the ring tables when they fit the side count, else the same angles computed here
    const bool tables = ring_cos_table && ring_sin_table && ring_table_sides == sides;
    // Offset of ring corner i from the axis. The angle runs from y1 towards x1, which is
    // counterclockwise about the vector, so the faces below wind counterclockwise seen from
    // outside. The loop also asks for corner `sides`, so the tables are read at that index too;
    // its angle is the full turn that closes the ring.
    auto side = [&](int i) {
        const double a = 2.0 * M_PI * i / sides;
        const double c = tables ? ring_cos_table[i] : std::cos(a),
                     s = tables ? ring_sin_table[i] : std::sin(a);
        return Point{c * r * y1.x + s * r * x1.x, c * r * y1.y + s * r * x1.y, c * r * y1.z + s * r * x1.z};
    };
    auto plus = [](const Point& a, const Point& b) { return Point{a.x + b.x, a.y + b.y, a.z + b.z}; };
    auto unit = [](const Point& p) {
        Point q = p;
        point_unit(q, p);
        return q;
    };
    // The corner offsets already have length shaft * g, so this ratio stretches them to
    // head_radius * g. A shaft of 0.5 with a head radius of 1 gives a factor of 2.
    const double head_factor = head_radius / shaft;
    for (int i = 0; i < sides; i++) {
        const Point s0 = side(i), s1 = side(i + 1);
        hook_begin_polygon();
        // The shaft takes a radial normal at each edge, shared with the neighbouring face, so
        // smooth shading makes it look round. A normal holds until the next one, hence the one for
        // s1 serves two vertices.
        hook_normal(unit(s0));
        hook_vertex(plus(base, s0));
        hook_normal(unit(s1));
        hook_vertex(plus(base, s1));
        hook_vertex(plus(tip, s1));
        hook_normal(unit(s0));
        hook_vertex(plus(tip, s0));
        hook_end_polygon();
        const Point q1 = plus(head_base, {s0.x * head_factor, s0.y * head_factor, s0.z * head_factor});
        const Point q2 = plus(head_base, {s1.x * head_factor, s1.y * head_factor, s1.z * head_factor});
        Point e1, e2, n;
        // A cone face gets a single flat normal, the cross product of its base edge and the edge
        // to the apex. In this order it points outward.
        point_subtract(e1, q2, q1);
        point_subtract(e2, apex, q1);
        point_cross(n, e1, e2);
        hook_normal(unit(n));
        hook_begin_polygon();
        hook_vertex(q1);
        hook_vertex(q2);
        hook_vertex(apex);
        hook_end_polygon();
    }
}

// ---------------------------------------------------------------------------
// Bead-and-stick scene files

// Opens NAME for writing through the write path; null after a report.
static FILE* open_scene_file(const std::string& name) {
    FILE* f = nullptr;
    if (!open_whole_file(name.c_str(), "w", &f)) return nullptr;
    return f;
}

void write_bead_and_stick_files(const char* bead_base, const char* stick_base) {
    if (model::bead_count <= 0) {
        report_message("!Nothing to output.");
        return;
    }
    if (secure_mode_refuses("writing scene files")) return;
    const std::string bead_name = std::string(bead_base) + "-b.sdl";
    const std::string stick_name = std::string(stick_base) + "-s.sdl";
    FILE* f = open_scene_file(bead_name);
    if (!f) return;
    // The instances are scaled by diameters, so the radius parameter is doubled; the sticks below
    // do the same with cyl_rad.
    const double d = 2.0 * prm::bradius;
    for (int b = 0; b < model::bead_count; b++) {
        const Point& p = model::bead_positions[b];
        std::fprintf(f, "{\n   trn (%f, %f, %f);\n   scale (%f, %f, %f);\n   inst PXbead ();\n}\n", p.x, p.y,
                     p.z, d, d, d);
    }
    // The two files are written one after the other: a failure here stops before the stick file is
    // opened, and a later failure leaves the finished bead file in place.
    if (!close_file_checked(f)) return;
    print_formatted("Bead data written to file `%s'.\n", bead_name.c_str());
    f = open_scene_file(stick_name);
    if (!f) return;
    const double w = 2.0 * prm::cyl_rad;
    for (int c = 0; c < model::component_count; c++) {
        const Component& comp = model::component_table[c];
        // A closed component has a stick from its last bead as well, back round through bead_next.
        // An open one stops a bead earlier: beads 0 to 4 give five sticks when closed and four
        // when open.
        const int last = comp.closed ? comp.last_bead : comp.last_bead - 1;
        for (int b = comp.first_bead; b <= last; b++) {
            const Point& p = model::bead_positions[b];
            const Point& q = model::bead_positions[model::bead_next[b]];
            // A stick is placed by its midpoint and stretched to length r along its own z axis.
            const Point m = {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
            const Point s = {q.x - p.x, q.y - p.y, q.z - p.z};
            const double r = point_length(s);
            // Turning by theta about y and then by phi about z carries the z axis onto the stick's
            // direction. An edge along x gives theta 90 and phi 0; one along y gives 90 and 90.
            // Two coinciding beads give r = 0, where the quotient would be undefined, so theta is
            // set to 0.
            const double theta = r == 0 ? 0.0 : std::acos(s.z / r);
            const double phi = std::atan2(s.y, s.x);
            std::fprintf(
                f,
                "{\n   trn (%f, %f, %f);\n   rot (zaxis, %f);\n   rot (yaxis, %f);\n   scale (%f, %f, %f);\n"
                "   inst PXstick ();\n}\n",
                m.x, m.y, m.z, phi * 180.0 / M_PI, theta * 180.0 / M_PI, w, w, r);
        }
    }
    if (!close_file_checked(f)) return;
    print_formatted("\nStick data written to file `%s'.\n", stick_name.c_str());
}

static COMMAND_HANDLER(bssdl_command) {
    // One name serves both files, and without a name `knot` is used, giving knot-b.sdl and
    // knot-s.sdl.
    const char* first = nargs >= 1 ? words[1] : "knot";
    const char* second = nargs >= 2 ? words[2] : first;
    write_bead_and_stick_files(first, second);
}

// ---------------------------------------------------------------------------
// Fog

namespace render {
float fog_colour[4] = {0, 0, 0, 1};
unsigned int fog_mode = GL_LINEAR;
bool fog_initialised = false;
}  // namespace render

static void take_clear_colour_for_fog() { glGetFloatv(GL_COLOR_CLEAR_VALUE, fog_colour); }

static void initialise_fog() {
    // Runs its settings once only, so later `fog` commands do not overwrite what the user has
    // chosen. It needs a current GL context, because the colour is read from the clear colour in
    // force.
    if (fog_initialised) return;
    take_clear_colour_for_fog();
    fog_mode = GL_LINEAR;
    glFogfv(GL_FOG_COLOR, fog_colour);
    glFogi(GL_FOG_MODE, (GLint)fog_mode);
    glFogf(GL_FOG_START, 7.0f);
    glFogf(GL_FOG_END, 10.0f);
    glFogf(GL_FOG_DENSITY, 0.2f);
    fog_initialised = true;
}

static void print_fog_settings() {
    GLfloat density = 0, start = 0, end = 0, colour[4] = {0, 0, 0, 0};
    GLint mode = GL_LINEAR;
    // The values are read back from OpenGL, since density, start and end have no copy on this
    // side.
    glGetFloatv(GL_FOG_DENSITY, &density);
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_COLOR, colour);
    glGetIntegerv(GL_FOG_MODE, &mode);
    print_printf("density = %f, start = %f, end = %f\ncolour = (%f, %f, %f, %f), mode = ", density, start,
                 end, colour[0], colour[1], colour[2], colour[3]);
    print_output_text(mode == GL_EXP ? "exp\n" : mode == GL_EXP2 ? "exp2\n" : "linear\n");
    print_output_text(glIsEnabled(GL_FOG) ? "fog is currently enabled\n" : "fog is currently disabled\n");
}

static void fog_command_worker(CommandWord* words, const double* doubles, int nargs) {
    if (!core::graphics_on) return;
    make_window_current(kViewWindow);
    initialise_fog();
    if (nargs < 1) {
        print_fog_settings();
        return;
    }
    // Words count from 1 but doubles from 0, so number(k) is the value of word k. For `fog range 5
    // 12`, number(2) is 5 and number(3) is 12. A missing argument counts as 0.
    auto number = [&](int k) { return k <= nargs ? (float)doubles[k - 1] : 0.0f; };
    // These must stay in the order of the option list below, because match_option's result is
    // compared with them as an index.
    enum { kOn, kOff, kMode, kRange, kDensity, kStart, kEnd, kColour, kColor };
    switch (match_option(words[1],
                         {"on", "off", "mode", "range", "density", "start", "end", "colour", "color"})) {
        case kOn: glEnable(GL_FOG); break;
        case kOff:
            // Fog that is already off changes nothing on screen, so no redraw is requested.
            if (!glIsEnabled(GL_FOG)) return;
            glDisable(GL_FOG);
            break;
        case kMode: {
            const char* word = nargs >= 2 ? words[2] : "";
            // Kept in the same order as the words on the next line, whose index picks the mode.
            static const unsigned int modes[3] = {GL_LINEAR, GL_EXP, GL_EXP2};
            const int m = match_option(word, {"linear", "exp", "exp2"});
            if (m < 0) {
                report_formatted("!unknown option `%s', choose from (linear, exp, exp2)", word);
                return;
            }
            fog_mode = modes[m];
            glFogi(GL_FOG_MODE, (GLint)fog_mode);
            break;
        }
        case kRange:
            glFogf(GL_FOG_START, number(2));
            glFogf(GL_FOG_END, number(3));
            break;
        case kDensity: glFogf(GL_FOG_DENSITY, number(2)); break;
        case kStart: glFogf(GL_FOG_START, number(2)); break;
        case kEnd: glFogf(GL_FOG_END, number(2)); break;
        case kColour:
        case kColor:
            // Without numbers the fog takes the present clear colour, so distant parts fade into
            // the background. With numbers, those left out become 0, the fourth component
            // included.
            if (nargs < 2) {
                take_clear_colour_for_fog();
            } else {
                for (int k = 0; k < 4; k++) fog_colour[k] = number(k + 2);
            }
            glFogfv(GL_FOG_COLOR, fog_colour);
            break;
        default: report_formatted("!unknown option `%s'", words[1]); return;
    }
    request_window_redisplay(kViewWindow);
}

static COMMAND_HANDLER(fog_command) { fog_command_worker(words, doubles, nargs); }

// Only the enable switch of the fog is touched. Its colour, mode, range and density stay in
// OpenGL, and fog_initialised stays set, so a later `fog on` brings back the same fog.
void reset_fog_and_light_defaults() {
    if (core::graphics_on && window_is_open(kViewWindow)) {
        make_window_current(kViewWindow);
        if (glIsEnabled(GL_FOG)) glDisable(GL_FOG);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    }
    prm::dirty = 1;
}

void register_extras_commands() {
    register_command("bssdl", bssdl_command);
    register_command("fog", fog_command);
}
