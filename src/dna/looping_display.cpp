/*
 * Draws cones, fans, arrows, zones and labels for the four loop points on the utility sphere, and
 * builds the two control sub-panels that steer the search and this drawing. A button press arrives
 * in dna_do_action, which passes the work to a command string or a looping routine and then
 * refreshes the status label. Sliders write straight into loop_settings, loop_display or prm, and
 * their callbacks derive dependent values or ask for a redisplay. The next frame reads that shared
 * state in draw_dna_post. The zone display list needs a GL context, so a callback only marks it
 * stale and the drawing code rebuilds it.
 */
#include "dna/looping_display.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/timed_commands.h"
#include "core/window_requests.h"
#include "dna/dna.h"
#include "dna/looping.h"
#include "model/snapshots.h"
#include "physics/utility_sphere.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/utility_sphere_panel.h"
#include "ui/windows.h"

using namespace dna;

namespace dna {
LoopDisplay loop_display;
}  // namespace dna

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToRadians = kPi / 180;
constexpr unsigned kDnaPage = 1u << kPageCons;
constexpr unsigned kSearchPanel = 2, kDisplayPanel = 4;
constexpr uint32_t kSecondColour = 0xff33ff44u;

// Bits of dna_drawmode, in the order of the labels of the "Show:" radio: arcs is 1, points 2, and
// the ninth label, text, 256. Perps and chords take 64 and 128, which is why the values jump from
// 32 to 256. Reordering the labels means changing these values too.
enum DrawBits {
    kArcs = 1,
    kPoints = 2,
    kVectors = 4,
    kCones = 8,
    kFans = 16,
    kZones = 32,
    kText = 256,
};

// The flags keep a second visit to a sub-panel from adding its controls again. A zone_list of 0
// means that no list name has been allocated yet, as glGenLists returns 0 only on failure.
bool search_built = false, display_built = false;
unsigned zone_list = 0;

void redisplay() {
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

void run(const char* line) { execute_command_string(line); }

Point add(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point scaled(const Point& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// Puts back the cylinder radius kept by remember_holliday_display and switches off the colouring
// that went with it. The active flag makes a second call do nothing, so a radius chosen later with
// the slider is not overwritten.
void undo_holliday_display() {
    LoopDisplay& d = loop_display;
    if (!d.holliday_active) return;
    // The caller's silent value is restored rather than set to 0, so an action run from an already
    // silent context stays silent.
    const int saved = prm::silent;
    prm::silent = 1;
    prm::cyl_rad = d.saved_cyl_rad;
    run("mcyl off");
    run("colour off");
    prm::silent = saved;
    d.holliday_active = false;
}

// Brings back the snapshot of that name as the current knot. The "inv" and "dir" snapshots belong
// to a solution, hence the test before the restore.
void fetch(const char* name, const char* notice) {
    if (!dna_solution_found) {
        report_message("!No solution found.");
        return;
    }
    print_if_verbose(notice);
    restore_loop_snapshot(name);
}

// ---------------------------------------------------------------------------
// Drawing (a GL context is current while the frame runs)

// The axes (e1, e2, p) of a point on the unit sphere.
void load_point_axes(const Point& p) {
    Point e1, e2;
    complete_orthogonal_frame(e1, e2, p);
    load_axes_matrix(e1, e2, p);
}

// Stands a cone with its apex on p, opening away from the sphere. The local z axis is -p, towards
// the centre, so moving by -h along it puts the base a distance h outside the sphere and the apex
// at p.
void draw_cone_at(const Point& p) {
    const LoopDisplay& d = loop_display;
    const double h = d.cone_height;
    // The setting is the full opening angle, so half of it gives the base radius: a cone of 90
    // degrees and height 1 has radius tan 45 = 1.
    const double radius = std::tan(loop_settings.cone / 2 * kToRadians) * h;
    // Fewer than three slices would enclose no volume, and zero stacks would divide by zero below.
    const int slices = std::max(3, d.cone_slices), stacks = std::max(1, d.cone_stacks);
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    Point e1, e2;
    complete_orthogonal_frame(e1, e2, scaled(p, -1));
    load_axes_matrix(e1, e2, scaled(p, -1));
    glTranslated(0, 0, -h);
    // The apex at z = h (the point), the base at z = 0: the cone opens outwards.
    for (int k = 0; k < stacks; k++) {
        const double z0 = h * k / stacks, z1 = h * (k + 1) / stacks;
        const double r0 = radius * (1 - z0 / h), r1 = radius * (1 - z1 / h);
        glBegin(GL_QUAD_STRIP);
        // The index runs up to and including slices, so the last pair of vertices repeats the
        // first and closes the strip.
        for (int i = 0; i <= slices; i++) {
            const double a = 2 * kPi * i / slices, c = std::cos(a), s = std::sin(a);
            // The radius shrinks by radius / h per unit of z, so the outward normal leans towards
            // the apex by that amount. It is the same for both rings because the side is straight.
            glNormal3d(c, s, radius / h);
            glVertex3d(r0 * c, r0 * s, z0);
            glVertex3d(r1 * c, r1 * s, z1);
        }
        glEnd();
    }
    glPopMatrix();
}

// A flat slice of a disc at the point, between the directions a and b.
void draw_pie_slice(const Point& centre, const Point& a, const Point& b, double radius) {
    constexpr int kSteps = 24;
    glBegin(GL_TRIANGLE_FAN);
    glVertex3d(centre.x, centre.y, centre.z);
    for (int i = 0; i <= kSteps; i++) {
        const double t = static_cast<double>(i) / kSteps;
        // Blending a and b linearly and then scaling to unit length keeps the rim on a circle. The
        // steps are not quite equal in angle, but t = 0 and t = 1 hit a and b exactly.
        Point d = add(scaled(a, 1 - t), scaled(b, t));
        point_unit(d, d);
        const Point q = add(centre, scaled(d, radius));
        glVertex3d(q.x, q.y, q.z);
    }
    glEnd();
}

// The zone of avoidance about +z: circles of a cap of angular radius close / 2.
void compile_zone_list() {
    // The name is allocated once and reused; glNewList replaces the old contents when the angle
    // changes. A GL context must be current here.
    if (zone_list == 0) zone_list = glGenLists(1);
    const double close = loop_settings.close_angle;
    // One circle for each 10 degrees of the full angle, but at least three. A close angle of 60
    // gives 6 circles at polar angles 5, 10, up to 30 degrees, while 20 still gives 3.
    const int circles = std::max(3, round_to_int(close / 10));
    const double half = close / 2 * kToRadians;
    glNewList(zone_list, GL_COMPILE);
    // The colour is compiled into the list, so each glCallList leaves red as the current colour.
    // The caller has to set its own colour afterwards.
    glColor3d(1, 0, 0);
    for (int k = 1; k <= circles; k++) {
        const double polar = half * k / circles;
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 24; i++) {
            const double a = 2 * kPi * i / 24;
            glVertex3d(std::sin(polar) * std::cos(a), std::sin(polar) * std::sin(a), std::cos(polar));
        }
        glEnd();
    }
    glEndList();
    loop_display.zones_stale = false;
}

void draw_label(const char* text, const Point& at) { draw_bitmap_text_with_markup(text, 1, at); }

}  // namespace

// The radius is taken from the caller and not read from prm::cyl_rad, so it must be the value from
// before the Holliday display changed it. A second call before the undo replaces the stored
// radius.
void remember_holliday_display(double cyl_rad) {
    loop_display.holliday_active = true;
    loop_display.saved_cyl_rad = cyl_rad;
}

void write_dna_gui_pref(FILE* f) {
    // Mode 1 writes no line, so the starting value of dna_drawmode and this test have to change
    // together.
    if (dna_drawmode != 1) std::fprintf(f, "ldna draw %d\n", dna_drawmode);
}

void dna_update_text() {
    if (!(dna_drawmode & kText)) {
        run("spec -vwt");
        return;
    }
    run("spec +vwt");
    run("font 4");
    // The two low bits hold the loop kind, and the pre, post and Holliday flags are tested apart
    // from them. An inverse loop with the post flag reads "Inverse (Post)".
    const int type = dna_loop_type & 3;
    std::string label = type == kLoopDirect ? "Direct " : type == kLoopInverse ? "Inverse " : "No solution";
    // The suffix appears only when exactly one of the three flags is set; a combination matches no
    // case and adds nothing.
    switch (dna_loop_type & (kLoopPre | kLoopPost | kLoopHolliday)) {
        case kLoopHolliday: label += "(Holliday Junction)"; break;
        case kLoopPost: label += "(Post)"; break;
        case kLoopPre: label += "(Pre)"; break;
    }
    // String 0 of the view window's text strings.
    const std::string line = "nstring 30 30 \"" + label + "\" 0";
    run(line.c_str());
}

void dna_do_action(int code) {
    // Codes above 100 act on the knot or the search, so they first drop the Holliday display
    // settings. Codes 1 to 5 change pages or run scripts and leave those settings alone.
    if (code > 100) undo_holliday_display();
    set_user_activity_seen(false);
    switch (code) {
        case 1: show_panel_page(kDnaPage, kDisplayPanel); break;
        case 2: show_panel_page(kDnaPage, kSearchPanel); break;
        case 3: run("<dna-spar.pxs"); break;
        case 4: run("<dna-ipar.pxs"); break;
        case 5: run("<dna-setandsearch.pxs"); break;
        case 102:
            run("delete all");
            // The search is queued rather than called, so this button action returns before the
            // trials start. The negative number of seconds makes run_dna_search fall back on the
            // search time of the slider.
            schedule_timed_command(0.1, "ldna try -1.0");
            break;
        case 103:
        case 104: dna_make_pre_post(code); break;
        case 105:
        case 106:
            // Returning here leaves the status label as it was, while the other actions go on to
            // refresh it.
            if (!dna_solution_found) {
                report_message("!No solution found.");
                return;
            }
            fetch(code == 105 ? "inv" : "dir", code == 105 ? "\n\nload \\inv\n" : "\n\nload \\dir\n");
            break;
        case 107: run("tfunc reset"); break;
        case 108: print_printf("ACN = %f\n", dna_chosen_acn(loop_settings.acn_split)); break;
        case 109: remake_dna_loops(); break;
        case 110: dna_make_holliday_junction(); break;
    }
    dna_update_text();
}

void draw_dna_post() {
    // Mode 0 has nothing to draw, and the early return comes before the attribute push, so push
    // and pop stay balanced.
    if (!dna_drawmode || !core::graphics_on) return;
    const LoopDisplay& d = loop_display;
    const LoopGeometry& g = loop_record.geometry;
    const Point& centre = utility_sphere_centre;
    const double r = utility_sphere_radius;
    const Point* points[4] = {&g.t0, &g.u0, &g.v0, &g.w0};
    const Point* dirs[4] = {&g.dir_t, &g.dir_u, &g.dir_v, &g.dir_w};
    // Saves the enable flags, lighting model and current colour that are changed below. The
    // matching glPopAttrib at the end gives them back to the rest of the scene.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    // Cones and fans are open surfaces that can be seen from either side, so culling is off and
    // back faces are lit as well.
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    call_display_list(10);
    glPushMatrix();
    // From here to the matching glPopMatrix one unit is the sphere radius and the origin its
    // centre, so the loop points can be used as they are stored.
    glTranslated(centre.x, centre.y, centre.z);
    glScaled(r, r, r);
    // Lets glColor set the material while lighting is on; without it the cone and fan colours
    // would have no effect on lit surfaces.
    glEnable(GL_COLOR_MATERIAL);
    if (dna_drawmode & kCones) {
        glColor3d(0.9, 0.8, 0.2);
        draw_cone_at(g.t0);
        draw_cone_at(g.v0);
    }
    if (dna_drawmode & kFans) {
        glColor3d(0.3, 0.8, 0.9);
        const double half = loop_settings.fangle / 2 * kToRadians;
        // The fan at u0 spreads half of fangle to each side of the direction at v0, and the one at
        // w0 does the same with the direction at t0.
        draw_pie_slice(g.u0, unit_vector_in_fan(g.dir_v, g.u0, half),
                       unit_vector_in_fan(g.dir_v, g.u0, -half), d.fan_height);
        draw_pie_slice(g.w0, unit_vector_in_fan(g.dir_t, g.w0, half),
                       unit_vector_in_fan(g.dir_t, g.w0, -half), d.fan_height);
    }
    if (dna_drawmode & kVectors) {
        call_display_list(2);
        for (int i = 0; i < 4; i++) draw_arrow(*points[i], *dirs[i], 23, d.vector_scale, 7, 22, 42, 12);
    }
    // Zones, points and labels are drawn in plain colours without shading.
    glDisable(GL_LIGHTING);
    if (dna_drawmode & kZones) {
        // The list is rebuilt here because this is where a GL context is current; slider callbacks
        // only set the stale flag.
        if (d.zones_stale || zone_list == 0) compile_zone_list();
        for (int i = 0; i < 4; i++) {
            glPushMatrix();
            load_point_axes(*points[i]);
            glCallList(zone_list);
            glPopMatrix();
        }
    }
    // Picks black or white against the background by its green byte alone: 128 and above gives
    // black, below that white. This also replaces the red left behind by the zone list.
    const bool dark = ((prm::background >> 8) & 0xff) >= 128;
    if (dark)
        glColor3d(0, 0, 0);
    else
        glColor3d(1, 1, 1);
    if ((dna_drawmode & kPoints) && dna_solution_found) {
        glBegin(GL_POINTS);
        for (const Point* p : points) glVertex3d(p->x, p->y, p->z);
        glEnd();
    }
    // Labels and their ticks follow in world coordinates, so each position below adds the centre
    // and multiplies by the radius itself.
    glPopMatrix();
    const char* fonts[] = {"`H", "`h", "", "`T", "", "", "", "`P"};
    // label_font counts from 1, and a value outside 1 to 8 falls back to no font prefix instead of
    // reading past the table.
    const char* font = d.label_font >= 1 && d.label_font <= 8 ? fonts[d.label_font - 1] : "";
    if (dna_solution_found && (dna_drawmode & kPoints)) {
        const char* names[4] = {"t_{0}", "u_{0}", "v_{0}", "w_{0}"};
        // The tick stops short of its label, 0.1 radius below one outside the sphere and 0.2 above
        // one inside. An offset of 1.5 gives a tick from 1.4 r to r; at 1.05 the end would be 0.95
        // r, on the wrong side of the surface, so no tick is drawn.
        const double b = d.label_offset > 1 ? d.label_offset - 0.1 : d.label_offset + 0.2;
        const bool tick = d.label_offset > 1 ? b >= 1 : b <= 1;
        for (int i = 0; i < 4; i++) {
            draw_label((std::string(font) + names[i]).c_str(),
                       add(centre, scaled(*points[i], r * d.label_offset)));
            if (tick)
                draw_line_segment(add(centre, scaled(*points[i], r * b)), add(centre, scaled(*points[i], r)));
        }
    }
    if (dna_solution_found && (dna_drawmode & kVectors)) {
        const char* names[4] = {"t", "u", "v", "w"};
        // The label sits a tenth beyond the scaled vector length plus 0.4 world units: a radius of
        // 10 and a scale of 0.5 give 5.9.
        const double reach = r * d.vector_scale * 1.1 + 0.4;
        for (int i = 0; i < 4; i++)
            draw_label((std::string(font) + names[i]).c_str(),
                       add(add(centre, scaled(*points[i], r)), scaled(*dirs[i], reach)));
    }
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// Callbacks

void dna_slider_set_close() {
    // The cosine is kept beside the angle and must follow each change of it. A frame is requested
    // only when the zones are visible, but the stale flag is set regardless, so switching them on
    // later shows the new angle.
    LoopSettings& s = loop_settings;
    s.close_cos = std::cos(s.close_angle * kToRadians);
    loop_display.zones_stale = true;
    if (dna_drawmode & kZones) post_window_redisplay(kViewWindow);
}

void dna_slider_set_stuff() {
    LoopSettings& s = loop_settings;
    // Cosine falls as the angle grows, so the largest angle gives the smallest cosine: 60 to 120
    // degrees becomes -0.5 to 0.5.
    s.interior_cos_min = std::cos(s.interior_angle_max * kToRadians);
    s.interior_cos_max = std::cos(s.interior_angle_min * kToRadians);
}

void dna_set_exclude_intradomainal() { loop_settings.exclude = loop_settings.exclude ? 1 : 0; }

// Turns the 0 to 1 grey value into an opaque colour with three equal bytes, so 0.2 becomes 51, or
// 0xff333333. The clamped value is stored back for the slider to show.
void dna_background_value_set() {
    prm::bgvalue = std::clamp(prm::bgvalue, 0.0, 1.0);
    const int g = std::clamp(round_to_int(255 * prm::bgvalue), 0, 255);
    prm::background = static_cast<int>(0xff000000u | static_cast<unsigned>(g) << 16 |
                                       static_cast<unsigned>(g) << 8 | static_cast<unsigned>(g));
    redisplay();
}

void dna_showstuff() {
    // Only the arcs bit concerns the knot itself; draw_dna_post tests other bits when the next
    // frame is drawn.
    set_knot_drawing_mode(static_cast<unsigned>(dna_drawmode & 1));
    dna_update_text();
    redisplay();
}

void dna_browse_name(char* buffer, size_t size, int index) {
    // The digit count is a minimum width with leading zeros: 3 digits turn index 7 into "007",
    // while 12345 stays whole. The clamp to 9 keeps a name, with its ending zero, within the
    // 16-byte buffers used here.
    std::snprintf(buffer, size, "%0*d", std::clamp(loop_display.browse_digits, 1, 9), index);
}

void dna_browser_set_format() {
    char a[16], b[16];
    dna_browse_name(a, sizeof a, 0);
    dna_browse_name(b, sizeof b, loop_display.browse_count - 1);
    print_printf("Browsing solutions %s to %s.\n", a, b);
}

namespace {
void browse_read(int index) {
    char name[16];
    dna_browse_name(name, sizeof name, index);
    const std::string line = std::string("ldna read ") + name;
    run(line.c_str());
    redisplay();
}
}  // namespace

void dna_browse_load_solution() {
    LoopDisplay& d = loop_display;
    // An index past either end wraps to the other end and returns without reading, so the solution
    // there is loaded by the next call.
    if (d.browse_index < 0) {
        d.browse_index = d.browse_count - 1;
        return;
    }
    if (d.browse_index >= d.browse_count) {
        d.browse_index = 0;
        return;
    }
    browse_read(d.browse_index);
}

void dna_browse_up_down(int step) {
    LoopDisplay& d = loop_display;
    if (d.browse_count <= 0) {
        d.browse_index = 0;
        return;
    }
    // Adding the count before the remainder makes a step back from the first solution work: with
    // 10 solutions, (0 - 1 + 10) % 10 is 9. Step 0, sent by the "load" button, reads the current
    // index again.
    d.browse_index = (d.browse_index + step + d.browse_count) % d.browse_count;
    // The remainder is still negative when the index was further below zero than one full count;
    // it then goes to the last solution without reading.
    if (d.browse_index < 0) {
        d.browse_index = d.browse_count - 1;
        return;
    }
    browse_read(d.browse_index);
}

// ---------------------------------------------------------------------------
// The sub-panels

namespace {

void action_button(const char* label, int code, double x, double y, double w, unsigned sub) {
    add_panel_button_in_subpanel(nullptr, dna_do_action, code, label, label, ui::panel_button_colour, x, y, w,
                                 10, kSecondColour, kDnaPage, sub);
}

// Exactly one of value and int_value is given by each caller, according to whether the setting is
// a double or an int.
void slider(int kind, double* value, int* int_value, const char* label, SliderCallback cb, double x, double y,
            double lo, double hi, unsigned sub, double width = 74) {
    add_panel_slider_in_subpanel(kind, value, int_value, label, cb, kDnaPage, x, y, 10, width, lo, hi, sub);
}

void redisplay_callback() { redisplay(); }
void exclude_changed(int, int*) { dna_set_exclude_intradomainal(); }
// The radio stores the chosen position counted from 1, and whatever is not 2 is brought back to 1.
void method_changed(int, int* v) { loop_settings.method = *v == 2 ? 2 : 1; }
void join_changed(int, int* v) { loop_settings.join = *v == 2 ? 2 : 1; }
void drawmode_changed(int, int*) { dna_showstuff(); }
void font_changed(int, int*) { redisplay(); }
void browse_button(int step) { dna_browse_up_down(step); }

}  // namespace

void add_dna_loop_search_panel_objects() {
    if (search_built) return;
    search_built = true;
    LoopSettings& s = loop_settings;
    LoopDisplay& d = loop_display;
    const unsigned p = kDnaPage, sub = kSearchPanel;
    add_panel_title_in_subpanel("DNA looping search", p, sub, 4, 275, 60, 15);
    slider(386, &s.cone, nullptr, " cone", redisplay_callback, 4, 263, 0, 180, sub);
    slider(386, &s.fangle, nullptr, " fangle", redisplay_callback, 82, 263, 0, 180, sub);
    slider(385, &s.length0, nullptr, " length0", nullptr, 4, 251, 5, 150, sub);
    slider(385, &s.length1, nullptr, " length1", nullptr, 82, 251, 5, 150, sub);
    slider(386, &s.close_angle, nullptr, " close", dna_slider_set_close, 4, 239, 0, 90, sub);
    slider(385, nullptr, &s.edges, " Nedges", nullptr, 82, 239, 9, 30, sub);
    action_button("ACN", 108, 4, 227, 35, sub);
    add_panel_radio_with_callback(1, &s.exclude, " exclude intradomainal xings", exclude_changed, p, sub, 43,
                                  227, 7, 7);
    // Each row makes a min and a max slider with the same range. Only the interior angle needs a
    // callback, because its limits are also kept as cosines.
    const struct {
        const char* title;
        double *lo, *hi;
        double y, min, max;
        SliderCallback cb;
    } windows[] = {
        {"inv", &s.acn_i_min, &s.acn_i_max, 215, 0, 3, nullptr},
        {"dir", &s.acn_d_min, &s.acn_d_max, 203, 0, 3, nullptr},
        {"intang", &s.interior_angle_min, &s.interior_angle_max, 191, 0, 180, dna_slider_set_stuff},
        {"arc", &s.arc_min, &s.arc_max, 179, 70, 120, nullptr},
    };
    for (const auto& w : windows) {
        add_panel_title_in_subpanel(w.title, p, sub, 4, w.y, 12, 10);
        slider(386, w.lo, nullptr, " min", w.cb, 17, w.y, w.min, w.max, sub, 67.5);
        slider(386, w.hi, nullptr, " max", w.cb, 88.5, w.y, w.min, w.max, sub, 67.5);
    }
    slider(129, &s.search_time, nullptr, " search", nullptr, 88.5, 167, 0.5, 102.2, sub, 67.5);
    action_button("set spar", 3, 4, 155, 35, sub);
    action_button("set ipar", 4, 43, 155, 35, sub);
    action_button("set from file and search", 5, 4, 143, 74, sub);
    action_button("search", 102, 82, 143, 35, sub);
    action_button("stop", 107, 121, 143, 35, sub);
    const struct {
        const char* label;
        int code;
        double x;
    } row[] = {
        {"inv", 105, 4}, {"dir", 106, 35.2}, {"pre", 103, 66.4}, {"HJ", 110, 97.6}, {"post", 104, 128.8}};
    for (const auto& b : row) action_button(b.label, b.code, b.x, 131, 27.2, sub);
    add_panel_title_in_subpanel("Browse:", p, sub, 4, 119, 30, 10);
    add_panel_radio_with_callback(1, &prm::verbose, " verbose output", nullptr, p, sub, 84, 119, 7, 7);
    slider(130, nullptr, &d.browse_digits, " format", dna_browser_set_format, 4, 107, 2, 5, sub);
    slider(385, nullptr, &d.browse_count, " num soln", nullptr, 82, 107, 10, 1000, sub);
    slider(386, nullptr, &d.browse_index, " load", dna_browse_load_solution, 4, 95, 0, 100, sub);
    add_panel_button_in_subpanel(nullptr, browse_button, 0, "load", "load", ui::panel_button_colour, 82, 95,
                                 22, 10, kSecondColour, p, sub);
    add_panel_button_in_subpanel(nullptr, browse_button, -1, "prev", "prev", ui::panel_button_colour, 108, 95,
                                 22, 10, kSecondColour, p, sub);
    add_panel_button_in_subpanel(nullptr, browse_button, 1, "next", "next", ui::panel_button_colour, 134, 95,
                                 22, 10, kSecondColour, p, sub);
    add_panel_radio_with_callback(0, &s.method, "default|planar", method_changed, p, sub, 4, 77, 5, 15);
    add_panel_title_in_subpanel("method", p, sub, 29, 77, 30, 10);
    add_panel_radio_with_callback(0, &s.join, "bezier|line", join_changed, p, sub, 66.4, 77, 5, 15);
    add_panel_title_in_subpanel("join", p, sub, 91.4, 77, 30, 10);
    action_button("remake", 109, 124.8, 80, 27.2, sub);
    action_button("--> Display", 1, 4, 4, 48, sub);
}

void add_dna_loop_display_panel_objects() {
    if (display_built) return;
    display_built = true;
    run("backface f");
    LoopDisplay& d = loop_display;
    const unsigned p = kDnaPage, sub = kDisplayPanel;
    add_panel_title_in_subpanel("DNA looping display", p, sub, 4, 275, 60, 15);
    slider(385, &d.cone_height, nullptr, " height", redisplay_callback, 4, 251, 0.2, 5, sub);
    slider(385, nullptr, &d.cone_slices, " slices", redisplay_callback, 4, 239, 5, 102, sub);
    slider(385, nullptr, &d.cone_stacks, " stacks", redisplay_callback, 4, 227, 1, 30, sub);
    slider(385, &d.fan_height, nullptr, " height", redisplay_callback, 82, 251, 0.2, 5, sub);
    add_panel_title_in_subpanel("Show:", p, sub, 4, 211, 30, 10);
    add_panel_title_in_subpanel("Label font:", p, sub, 34, 211, 40, 10);
    build_utility_sphere_panel(p, sub, 82, 211);
    // The position of a label decides its bit, so this string must stay in step with DrawBits.
    add_panel_radio_with_callback(1, &dna_drawmode,
                                  " arcs| points| vectors| cones| fans| zones| perps| chords| text",
                                  drawmode_changed, p, sub, 4, 157, 30, 54);
    add_panel_radio_with_callback(0, &d.label_font, " Helvetica| Helvetica (sm)| Times| Other", font_changed,
                                  p, sub, 34, 187, 30, 24);
    slider(385, &prm::cyl_rad, nullptr, " cyl-rad", redisplay_callback, 4, 145, 0.02, 2, sub);
    slider(385, &d.label_offset, nullptr, " offset", redisplay_callback, 4, 133, 0.2, 2, sub);
    slider(385, &d.vector_scale, nullptr, " vscale", redisplay_callback, 4, 121, 0.2, 2, sub);
    // Starts the slider from the present background by reading its green byte: 51 / 255 gives 0.2.
    // It is the inverse of dna_background_value_set for greys.
    prm::bgvalue = ((static_cast<unsigned>(prm::background) >> 8) & 0xff) / 255.0;
    slider(386, &prm::bgvalue, nullptr, " bgvalue", dna_background_value_set, 4, 109, 0, 1, sub);
    action_button("--> Search", 2, 4, 4, 48, sub);
}

void build_dna_looping_subpanel(unsigned subpanel) {
    // The builders return at once when their controls exist, so this can be called on each page
    // change; the redraw happens either way.
    if (subpanel == kSearchPanel) add_dna_loop_search_panel_objects();
    if (subpanel == kDisplayPanel) add_dna_loop_display_panel_objects();
    redraw_control_panel();
}
