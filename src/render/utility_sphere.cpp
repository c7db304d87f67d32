/*
 * Draws a helper sphere as a latitude-longitude wire grid, a wire triangle mesh or a lit triangle
 * mesh, and carries out the `sphere` command that configures it. Each style has its own cached
 * display list, replayed until a parameter change clears its built flag. The command changes
 * parameters, drawer pointers and the kShowUtilitySphere bit of show_mask, then asks for a
 * redisplay instead of drawing. utility_sphere_shown mirrors that bit for the panel, whose edits
 * go back through the command interpreter so that both routes end in the same state.
 */
#include "render/utility_sphere.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/colours.h"
#include "render/primitives.h"
#include "render/specials.h"
#include "render/sphere_subdivision.h"

using namespace render;

namespace render {
// 1 stands for luxo, 2 for cheapo and 4 for icos; the command and the panel must agree on these
// numbers.
int utility_sphere_kind = 2;
int utility_sphere_refine = 2;
int sphere_colatitudes = 9;
int sphere_longitudes = 20;
double sphere_colatitude_start = 10.0;
// The wire and solid drawers are separate choices: cheapo and icos replace the first, luxo only
// the second.
void (*utility_sphere_wire_drawer)() = draw_cheapo_sphere;
void (*utility_sphere_solid_drawer)() = draw_luxo_sphere;
int utility_sphere_shown = 0;
int eobj_dump_pending = 0;
unsigned int colus = 0xffffffff;
// start values that match no kind and no refine
int utility_sphere_panel_kind = -1;
int utility_sphere_panel_refine = -1;
}  // namespace render

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr const char* kDumpFileName = "__icos-tmp.txt";
constexpr int kLuxoMaterial = 11;
constexpr int kMaxSphereGridLines = 1000;

// A display list made once and rebuilt after its parameters changed.
struct CachedList {
    // 0 means that no list name has been made yet. The name is kept across rebuilds, since
    // glNewList replaces the old contents.
    unsigned int id = 0;
    bool built = false;
};
CachedList cheapo_list, icos_list, luxo_list;

// Calls the list when built and returns true; else opens it for compiling (making its
// id the first time) and returns false.
bool call_or_begin(CachedList& list) {
    // A caller that gets false must issue its geometry and then call end_list, or the list stays
    // open. GL_COMPILE_AND_EXECUTE draws while recording, so the frame that rebuilds a list shows
    // the sphere too.
    if (list.built) {
        glCallList(list.id);
        return true;
    }
    if (list.id == 0) list.id = glGenLists(1);
    glNewList(list.id, GL_COMPILE_AND_EXECUTE);
    return false;
}

void end_list(CachedList& list) {
    glEndList();
    list.built = true;
}

void redisplay_view() { request_window_redisplay(kViewWindow); }

// A number word: what the numeric forms of `sphere` take.
bool is_number_text(const char* w) {
    // Only the first character counts, so "-2" and ".5" are numbers and are not tried as option
    // words. An empty word is not a number.
    const char c = w[0];
    return std::isdigit((unsigned char)c) || c == '-' || c == '+' || c == '.';
}

}  // namespace

// Angles are in degrees, theta measured from the +z axis, and the points lie on the unit sphere
// around the origin. Meridians are open strips from the first colatitude to the last; parallels
// are loops, so GL joins the last longitude to the first and no point is repeated. With nlat = 1
// the strips have one vertex and show nothing.
void draw_sphere_grid(int nlat, int nlon, double lat0, double dlat, double lon0, double dlon) {
    const auto point = [](double theta, double phi) {
        const double t = theta * kRadiansPerDegree, f = phi * kRadiansPerDegree;
        glVertex3d(std::cos(f) * std::sin(t), std::sin(f) * std::sin(t), std::cos(t));
    };
    for (int k = 0; k < nlon; k++) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < nlat; i++) point(lat0 + i * dlat, lon0 + k * dlon);
        glEnd();
    }
    for (int i = 0; i < nlat; i++) {
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < nlon; k++) point(lat0 + i * dlat, lon0 + k * dlon);
        glEnd();
    }
}

void draw_cheapo_sphere() {
    // graphics_on is tested first, so no GL call is made without graphics. Everything below runs
    // only while the list is being recorded, the printed line included.
    if (!core::graphics_on || call_or_begin(cheapo_list)) return;
    const double start = sphere_colatitude_start;
    // The grid runs evenly from start to 180 - start. The defaults, 9 lines from 10 degrees, give
    // (180 - 20) / 8 = 20, so 10, 30, ... 170; a single line takes step 0 to avoid dividing by
    // zero.
    const double step = sphere_colatitudes > 1 ? (180 - 2 * start) / (sphere_colatitudes - 1) : 0;
    const double lon_step = sphere_longitudes > 0 ? 360.0 / sphere_longitudes : 0;
    if (prm::verbose > 1)
        print_printf("colatitude / longitude increment = %f / %f, colatitude start = %f\n", step, lon_step,
                     start);
    draw_sphere_grid(sphere_colatitudes, sphere_longitudes, start, step, 0, lon_step);
    end_list(cheapo_list);
}

void draw_luxo_sphere() {
    if (!core::graphics_on) return;
    // The material is called before the list is opened, so it is applied on every draw and is not
    // recorded in the sphere's own list.
    call_display_list(kLuxoMaterial);
    if (call_or_begin(luxo_list)) return;
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_CULL_FACE);
    glBegin(GL_TRIANGLES);
    emit_sphere_triangles(utility_sphere_refine, 1);
    glEnd();
    glPopAttrib();
    end_list(luxo_list);
}

void draw_icos_sphere() {
    if (!core::graphics_on || call_or_begin(icos_list)) return;
    FILE* dump = nullptr;
    if (eobj_dump_pending) {
        dump = std::fopen(kDumpFileName, "w");
        if (!dump) report_formatted("!can't open file `%s' for writing", kDumpFileName);
    }
    // The triangle emitter gets the file through this global, which must be null again before the
    // file is closed below.
    triangle_dump_file = dump;
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    emit_sphere_triangles(utility_sphere_refine, 0);
    glEnd();
    glPopAttrib();
    triangle_dump_file = nullptr;
    triangle_normals_on = 1;
    end_list(icos_list);
    if (eobj_dump_pending) {
        // The request is dropped even when the file could not be opened, so a failure is reported
        // once and not on each rebuild.
        eobj_dump_pending = 0;
        if (dump && close_file_checked(dump)) print_printf("vertices written to file `%s'\n", kDumpFileName);
    }
}

bool is_inside_utility_sphere(const Point& p) {
    // Comparing squares avoids a root. The test is strict: with radius 6 a point at distance 6
    // gives 36 < 36 and counts as outside.
    return point_distance_squared(p, utility_sphere_centre) < utility_sphere_radius * utility_sphere_radius;
}

void reset_utility_sphere_defaults() {
    // These comparisons must come before the assignments below; lists already built with the
    // default values stay valid.
    if (sphere_colatitudes != 9 || sphere_longitudes != 20 || sphere_colatitude_start != 10.0)
        cheapo_list.built = false;
    if (utility_sphere_refine != 2) icos_list.built = luxo_list.built = false;
    utility_sphere_centre = Point{0, 0, 0};
    utility_sphere_radius = 6.0;
    utility_sphere_refine = 2;
    sphere_colatitudes = 9;
    sphere_longitudes = 20;
    sphere_colatitude_start = 10.0;
    utility_sphere_wire_drawer = draw_cheapo_sphere;
    utility_sphere_kind = 2;
    utility_sphere_solid_drawer = draw_luxo_sphere;
}

// Lines of the wire sphere's grid: below 2 one line, above kMaxSphereGridLines that many.
static int grid_line_count(double value) {
    // The result is at least 1, so the longitude step 360 / sphere_longitudes stays finite; 5000
    // gives 1000.
    return value < 2 ? 1 : std::min(truncate_to_int(value), kMaxSphereGridLines);
}

void utility_sphere_command(const CommandArgs& args) {
    const int nargs = args.count();
    const char* option = nargs >= 1 ? args.word(1) : "";
    if (nargs >= 1 && !std::strcmp(option, "eobj")) {
        if (secure_mode_refuses("writing the sphere's triangles")) return;
        eobj_dump_pending = 1;
        print_output_text("will write vertices\n");
        return;
    }
    const bool numbers = nargs >= 1 && is_number_text(option);
    const int chosen = nargs >= 1 && !numbers
                           ? match_option(option, {"on", "off", "toggle", "cheapo", "icos", "luxo", "reset",
                                                   "init", "colour", "color"})
                           : -1;
    // Without a second argument the refinement and the list stay as they are; otherwise the level
    // is held to 0..7 and the list is marked for rebuilding.
    const auto refine_from = [&](CachedList& list) {
        if (nargs < 2) return;
        utility_sphere_refine = std::clamp(truncate_to_int(args.real(2)), 0, 7);
        list.built = false;
        prm::dirty = 1;
    };
    switch (chosen) {
        case 0: show_mask |= kShowUtilitySphere; break;
        case 1: show_mask &= ~kShowUtilitySphere; break;
        case 2: show_mask ^= kShowUtilitySphere; break;
        case 3:
            utility_sphere_wire_drawer = draw_cheapo_sphere;
            utility_sphere_kind = 2;
            if (nargs >= 2) {
                sphere_colatitudes = grid_line_count(args.real(2));
                if (nargs >= 3) sphere_longitudes = grid_line_count(args.real(3));
                if (nargs >= 4) sphere_colatitude_start = args.real(4);
                cheapo_list.built = false;
                prm::dirty = 1;
            }
            break;
        case 4:
            utility_sphere_wire_drawer = draw_icos_sphere;
            utility_sphere_kind = 4;
            refine_from(icos_list);
            break;
        case 5:
            utility_sphere_kind = 1;
            utility_sphere_solid_drawer = draw_luxo_sphere;
            refine_from(luxo_list);
            break;
        case 6:
        case 7: reset_utility_sphere_defaults(); break;
        case 8:
        case 9: {
            if (nargs < 2) {
                report_message("!too few arguments");
                return;
            }
            int red, green, blue;
            if (!parse_colour_spec(args.word(2), &red, &green, &blue, nullptr)) return;
            const int alpha = nargs >= 3 ? std::clamp(round_to_int(args.real(3) * 255), 0, 255) : 0xff;
            // Alpha goes in the top byte and red in the lowest: red 255, green 128, blue 0 with
            // the default alpha gives 0xff0080ff.
            colus = (unsigned int)alpha << 24 | (unsigned int)blue << 16 | (unsigned int)green << 8 |
                    (unsigned int)red;
            prm::dirty = 1;
            break;
        }
        default: {
            // numbers: R | X Y [Z] | R X Y Z (any other word reads as the first number)
            if (nargs == 1) {
                utility_sphere_radius = args.real(1);
            } else if (nargs == 2 || nargs == 3) {
                utility_sphere_centre = Point{args.real(1), args.real(2), nargs == 3 ? args.real(3) : 0};
            } else if (nargs >= 4) {
                utility_sphere_radius = args.real(1);
                utility_sphere_centre = Point{args.real(2), args.real(3), args.real(4)};
            }
            // A hidden sphere's new size or place needs no redraw of the scene, so dirty is set
            // only while it is shown.
            if (nargs >= 1 && (show_mask & kShowUtilitySphere)) prm::dirty = 1;
            break;
        }
    }
    if (prm::verbose > 1)
        print_printf("Utility sphere of radius %.2f at (%.2f, %.2f, %.2f) %s\n", utility_sphere_radius,
                     utility_sphere_centre.x, utility_sphere_centre.y, utility_sphere_centre.z,
                     (show_mask & kShowUtilitySphere) ? "on" : "off");
    redisplay_view();
    // Updating the mirror here lets sync_utility_sphere_flag find no difference afterwards and
    // skip a second redisplay.
    utility_sphere_shown = (show_mask & kShowUtilitySphere) ? 1 : 0;
}

// Brings the mirror in line with show_mask, whatever new_value says. The caller gets the flag from
// before the update through old_value, which may be null, and a redisplay is requested only when
// the flag changed.
void sync_utility_sphere_flag(int new_value, int* old_value) {
    (void)new_value;
    const int shown = (show_mask & kShowUtilitySphere) ? 1 : 0;
    if (old_value) *old_value = utility_sphere_shown;
    if (shown == utility_sphere_shown) return;
    utility_sphere_shown = shown;
    redisplay_view();
}

void apply_utility_sphere_panel() {
    // This must come before the `sphere` commands: utility_sphere_command overwrites
    // utility_sphere_shown from show_mask, which would lose a change made in the panel.
    execute_command_string(utility_sphere_shown ? "spec +sphere" : "spec -sphere");
    if (utility_sphere_kind != utility_sphere_panel_kind) {
        if (utility_sphere_kind == 1) execute_command_string("sphere luxo");
        if (utility_sphere_kind == 4) execute_command_string("sphere icos");
        if (utility_sphere_kind == 2) execute_command_string("sphere cheapo");
    }
    utility_sphere_refine = std::clamp(utility_sphere_refine, 0, 7);
    // Both triangle meshes share the refinement, so both lists go stale. The clamp comes first, so
    // an entry of 9 is compared as 7.
    if (utility_sphere_refine != utility_sphere_panel_refine) icos_list.built = luxo_list.built = false;
    redisplay_view();
    // Remembering the applied values lets the next call act on differences only; the initial -1
    // makes the first call apply everything.
    utility_sphere_panel_kind = utility_sphere_kind;
    utility_sphere_panel_refine = utility_sphere_refine;
}

namespace {

COMMAND_HANDLER(sphere_command) { utility_sphere_command(args); }

}  // namespace

void register_utility_sphere_commands() { register_command("sphere", sphere_command); }
