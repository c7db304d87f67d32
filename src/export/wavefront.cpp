/*
 * Writes the link as drawn, or its bead lines, to OBJ, JVX and SDL text files, each through a
 * command registered at the bottom. Surface exports redraw the frame with hooks that intercept
 * finished quads: one pass writes vertices, a second writes faces whose indices are computed from
 * the quad counter `prm::npoly`, so both passes must produce quads in the same order. The
 * prefixes, normals flag, band start and vertex count are shared variables that a command must set
 * before a pass and put back afterwards. The hooks write through `wavefront_out`, which
 * `draw_pass` sets only while a frame is drawn. Line OBJ files and JVX beads are written straight
 * from the bead positions without drawing.
 */
#include "export/wavefront.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "core/whole_file.h"
#include "export/surface_export.h"
#include "export/text_out.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/segment.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "physics/geometry.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/tube_surface.h"

using namespace exports;

namespace exports {
// Text put around each vertex and face, so the same two writers serve OBJ lines and JVX elements.
// `jvxout` swaps in tags and puts the OBJ values back when it is done.
std::string obj_point_prefix = "v ";
std::string obj_point_suffix;
std::string obj_face_prefix = "f ";
std::string obj_face_suffix;
bool obj_normals = false;
// Counts on across files for the whole session, so successive OBJ exports get the groups knot00,
// knot01 and so on.
int obj_group_counter = 0;
int objout_max_components = 100;
int objout_notice_count = 0;
int lobjout_counter = 1;
// Number of the first quad in the last ring of the tube. From there on, faces join back to ring 0.
// It must be set before a face pass.
int wavefront_last_band_start = 0;
// Quads counted in the vertex pass, which for the shared-vertex writer is also the highest valid
// 1-based index. The face pass checks against it.
int wavefront_vertex_count = 0;
std::string sdl_shader_name = "KnotShader";
}  // namespace exports

// Unit vectors, so multiplying by the bead radius puts the corners on the bead's sphere. The faces
// below refer to the rows by position, so the row order must not change.
const double kIcosahedronVertices[12][3] = {
    {-0.975677, 0.177816, 0.128204},  {-0.623196, -0.436643, -0.648822}, {-0.550563, -0.758025, 0.349683},
    {-0.437594, 0.598061, -0.671442}, {-0.320072, 0.078054, 0.944172},   {-0.250253, 0.916162, 0.313083},
    {0.250254, -0.916162, -0.313082}, {0.320073, -0.078055, -0.944172},  {0.437594, -0.598061, 0.671442},
    {0.550564, 0.758025, -0.349683},  {0.623196, 0.436643, 0.648822},    {0.975677, -0.177816, -0.128204},
};
const int kIcosahedronFaces[20][3] = {
    {9, 10, 11}, {10, 4, 8}, {9, 11, 7}, {11, 8, 6},  {9, 7, 3},  {7, 6, 1},  {9, 3, 5},
    {3, 1, 0},   {9, 5, 10}, {5, 0, 4},  {8, 11, 10}, {2, 8, 4},  {6, 7, 11}, {2, 6, 8},
    {1, 3, 7},   {2, 1, 6},  {0, 5, 3},  {2, 0, 1},   {4, 10, 5}, {2, 4, 0},
};

// Gives the 1-based corners of quad K when vertices are numbered ring by ring with N per ring.
// With n = 4 and the last band starting at 8, quad 5 is side 1 of ring 1 and gives 6, 7, 11, 10.
void wavefront_face_indices(int k, int n, int last_band_start, int seam_offset, int out[4]) {
    const int s = k % n, r = k / n;
    auto v = [n](int ring, int side) { return ring * n + side + 1; };
    out[0] = v(r, s);
    out[1] = v(r, (s + 1) % n);
    if (k < last_band_start) {
        out[2] = v(r + 1, (s + 1) % n);
        out[3] = v(r + 1, s);
    } else {
        // The last band closes onto ring 0, turned by the seam offset, and the double modulo
        // brings a negative offset into 0 .. n - 1. With n = 4, offset -1 becomes 3, so quad 9
        // gives 10, 11, 2, 1.
        const int o = ((seam_offset % n) + n) % n;
        out[2] = v(0, (s + o + 1) % n);
        out[3] = v(0, (s + o) % n);
    }
}

int jvx_cylinder_pieces(double length) {
    const double c = std::round(length / 0.9);
    return c > 0 ? (int)std::min(c, 1e6) : 1;
}

namespace {

// The text writer of the running export (null between exports): the writers do nothing
// without one.
TextOut* wavefront_out = nullptr;

// Advances the quad counter and reports progress once in STEP quads. Writers that need the number
// of the current quad must read `prm::npoly` before calling this.
void count_quad(int step) {
    const int k = prm::npoly++;
    if (k % step == 0) print_percentage(k + 1, export_item_total);
}

void put_vertex_line(const Point& p) {
    TextOut& out = *wavefront_out;
    out.put(obj_point_prefix);
    out.put_point(p.x, p.y, p.z);
    out.put(obj_point_suffix);
    out.put('\n');
}

void put_normal_line(const Point& n) {
    TextOut& out = *wavefront_out;
    out.put("vn ");
    out.put_point(n.x, n.y, n.z);
    out.put('\n');
}

// Writes just corner 0, because the neighbouring quads supply the other three corners as their own
// corner 0. That makes vertex k + 1 belong to quad k, the numbering `wavefront_face_indices`
// relies on.
void write_wavefront_vertex() {
    if (!wavefront_out) return;
    count_quad(102);
    put_vertex_line(render::quad_corners[0]);
    if (obj_normals) put_normal_line(render::quad_normals[0]);
}

void write_wavefront_face() {
    if (!wavefront_out) return;
    // Kept at 1 or more because the index calculation divides by it.
    const int n = std::max(prm::nsegments, 1);
    int v[4];
    wavefront_face_indices(prm::npoly, n, wavefront_last_band_start, render::tube_seam_offset, v);
    bool inside = true;
    // A face that refers to a vertex the first pass did not write is left out of the file. Its
    // quad is still counted below, so the faces after it keep their right numbers.
    for (int i : v) inside = inside && i >= 1 && i <= wavefront_vertex_count;
    TextOut& out = *wavefront_out;
    if (inside) {
        if (obj_normals) {
            out.put('f');
            // Vertices and normals were written in pairs, so one index serves for both.
            for (int i : v) out.put(' '), out.put_int(i), out.put("//"), out.put_int(i);
        } else {
            out.put(obj_face_prefix);
            for (int i = 0; i < 4; i++) {
                if (i) out.put(' ');
                out.put_int(v[i]);
            }
            out.put(obj_face_suffix);
        }
        out.put('\n');
    }
    count_quad(204);
}

// Writes all the corners of the quad, with nothing shared between neighbours, so that the quads
// can be moved apart from each other.
void write_broken_wavefront_vertex() {
    if (!wavefront_out) return;
    // Has to run before the corners are read, so that whatever it does to the quad reaches the
    // file.
    if (render::quad_breakup_hook) render::quad_breakup_hook();
    count_quad(102);
    TextOut& out = *wavefront_out;
    for (const Point& p : render::quad_corners) {
        out.put("v ");
        out.put_point(p.x, p.y, p.z);
        out.put('\n');
    }
    if (obj_normals)
        for (const Point& n : render::quad_normals) put_normal_line(n);
}

void write_broken_wavefront_face() {
    if (!wavefront_out) return;
    // Each broken quad owns four consecutive vertices, so no ring arithmetic is needed: quad 3
    // uses 13, 14, 15 and 16. The sum is done in 64 bits because it is four times the quad count.
    const long long first = 4LL * prm::npoly + 1;
    TextOut& out = *wavefront_out;
    out.put('f');
    for (int i = 0; i < 4; i++) {
        out.put(' ');
        if (obj_normals && i >= 2) out.put(' ');
        out.put_int(first + i);
        if (obj_normals) out.put("//"), out.put_int(first + i);
    }
    out.put('\n');
    count_quad(204);
}

// Whether the running `psdl` breaks its faces up first.
bool sdl_broken_faces = false;

// The SDL face of the "alias" set.
void write_sdl_face() {
    if (!wavefront_out) return;
    if (sdl_broken_faces && render::quad_breakup_hook) render::quad_breakup_hook();
    // The counter doubles as the face's name. `psdl` later writes instances for 0 up to the final
    // count, so the numbering must stay without gaps.
    const int n = prm::npoly++;
    TextOut& out = *wavefront_out;
    out.put("\n\nface KnotFace");
    out.put_int(n);
    out.put(" (active = TRUE, divisions = 4,\n     shader = (");
    out.put(sdl_shader_name);
    out.put("),\n");
    out.put(prm::shadows ? "     casts_shadow = TRUE,\n " : "     casts_shadow = FALSE,\n ");
    out.put(
        "    boundaries = (\n         (degree = 1,\n             knots = (0.0, 1.0, 2.0, 3.0, 4.0),\n"
        "             cvs = ( \n");
    // Five control points for four corners: c % 4 repeats corner 0 at the end to close the
    // boundary, matching the five knots above.
    for (int c = 0; c < 5; c++) {
        const Point& p = render::quad_corners[c % 4];
        out.put("                cv((");
        out.put_real(p.x);
        out.put(", ");
        out.put_real(p.y);
        out.put(", ");
        out.put_real(p.z);
        out.put("), 1.0)");
        if (c < 4) out.put(",\n");
    }
    out.put(")\n        )\n));\n");
}

// Routes the drawing to one writer that is called when a quad is complete. The other three hooks
// do nothing, since the writers read the finished quad from `render::quad_corners` and
// `render::quad_normals`.
void install_end_quads(PlainHook writer) {
    hook_begin_quads = no_plain_hook;
    hook_end_quads = writer;
    hook_vertex = no_point_hook;
    hook_normal = no_point_hook;
}

void install_wavefront_1() { install_end_quads(write_wavefront_vertex); }
void install_wavefront_2() { install_end_quads(write_wavefront_face); }
void install_bwavefront_1() { install_end_quads(write_broken_wavefront_vertex); }
void install_bwavefront_2() { install_end_quads(write_broken_wavefront_face); }
void install_alias() { install_end_quads(write_sdl_face); }

// Draws one frame with the set installed, writing through OUT.
void draw_pass(TextOut& out, FILE* f, const char* set) {
    // The frame is also handed F itself, so buffered text goes out first to keep the file in
    // order.
    out.flush();
    wavefront_out = &out;
    export_frame(f, set);
    // Cleared so that a writer still installed as a hook does nothing when a later frame is drawn.
    wavefront_out = nullptr;
    out.flush();
}

// Compares without regard to case, so "a.OBJ" is kept as it is and "a" becomes "a.obj".
std::string with_suffix(std::string name, const char* suffix) {
    if (!ends_with_ignoring_case(suffix, name.c_str())) name += suffix;
    return name;
}

void set_obj_prefixes() {
    obj_point_prefix = "v ";
    obj_point_suffix.clear();
    obj_face_prefix = "f ";
    obj_face_suffix.clear();
}

// ---------------------------------------------------------------------------
// objout

// One file of the drawn link. WORDS are the command's words (the first two used).
bool write_objout_file(const char* w1, const char* w2, int count) {
    obj_normals = false;
    // With no words the file is "knot", with one word that word is the name, and with two the
    // first must abbreviate "normals" and the second is the name.
    std::string name = count == 0 ? "knot" : w1;
    if (count >= 2) {
        if (!is_abbreviation_of(w1, "normals")) {
            report_formatted("!unknown option: `%s'", w1);
            return false;
        }
        obj_normals = true;
        name = w2;
    }
    name = with_suffix(name, ".obj");
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        TextOut out(f);
        // Comes before both passes, so that vertices and faces are drawn from the same twist.
        fix_twist_before_export(1);
        export_item_total = prm::nsegments * model::bead_count * prm::ncurve;
        // One ring before the end. This treats the whole drawing as a single tube, which is why
        // `objout_command` isolates the components of a larger link first.
        wavefront_last_band_start = export_item_total - prm::nsegments;
        const bool broken = render::broken_drawing != 0;
        if (broken) print_output_text("Drawing as a broken surface.\n");
        out.put("\ng\n");
        print_output_text("writing vertices: ");
        draw_pass(out, f, broken ? "bwavefront-1" : "wavefront-1");
        // For a broken surface this is the number of quads and not of vertices, but the broken
        // face writer does not read it.
        wavefront_vertex_count = prm::npoly;
        out.put("\ng knot");
        char group[16];
        // The remainder keeps the number to six digits, which fits the buffer.
        std::snprintf(group, sizeof group, "%02d", obj_group_counter++ % 1000000);
        out.put(group);
        out.put('\n');
        print_output_text("\nwriting polygons: ");
        draw_pass(out, f, broken ? "bwavefront-2" : "wavefront-2");
        return 1;
    });
    obj_normals = false;
    if (!written) return false;
    print_printf("\ndata written to file `%s'\n", name.c_str());
    return true;
}

COMMAND_HANDLER(objout_command) {
    if (objout_notice_count < 2)
        print_output_text("*** This command is deprecated, use `export FILENAME' instead\n");
    objout_notice_count++;
    set_obj_prefixes();
    // Handled before the component count is looked at, so the limit can be changed with no link
    // loaded.
    if (args.count() == 2 && std::strcmp(args.word(1), "maxcomps") == 0) {
        objout_max_components = args.integer(2);
        print_printf("Maximum number of components allowed set to %d.\n", objout_max_components);
        return;
    }
    const int m = model::component_count;
    if (m == 0) {
        report_message("!Nothing to export!");
        return;
    }
    if (secure_mode_refuses("writing an OBJ file")) return;
    if (m == 1) {
        write_objout_file(args.word(1), args.word(2), args.count());
        return;
    }
    if (m > objout_max_components) {
        print_output_text(
            "Too many components!  To increase the number use the command:\n    objout maxcomps N\n");
        print_output_text("where `N' is an integer.\n");
        return;
    }
    if (args.count() > 2) {
        report_message("!Wrong number of arguments for this command.");
        return;
    }
    // The stem gets a two-digit component number: stem "a" with three components gives a00.obj,
    // a01.obj and a02.obj. With two words the first is the "normals" option, passed on for each
    // file.
    const std::string stem = args.count() == 2 ? args.word(2) : args.count() == 1 ? args.word(1) : "knot";
    {
        const int saved_silent = prm::silent;
        prm::silent = 1;
        // Isolating a component removes the others from the model, so the whole link is saved here
        // and brought back after each file.
        save_snapshot(".objout", false);
        prm::silent = saved_silent;
    }
    std::vector<std::string> names;
    for (int i = 0; i < m; i++) {
        char index[16];
        std::snprintf(index, sizeof index, "%02d", i);
        const std::string name = stem + index;
        keep_only_component(i);
        const bool ok = write_objout_file(args.count() == 2 ? args.word(1) : name.c_str(), name.c_str(),
                                          args.count() == 2 ? 2 : 1);
        // Restored before the result is tested, so a failed write also leaves the user with the
        // complete link. Files already written for earlier components stay on disk.
        restore_snapshot(".objout", false, true, false);
        if (!ok) return;
        names.push_back(with_suffix(name, ".obj"));
    }
    std::string line = "Each link component's data written to separate files: ";
    for (const std::string& name : names) line += " `" + name + "'";
    print_output_string(line + ".\n");
}

// ---------------------------------------------------------------------------
// lobjout

COMMAND_HANDLER(lobjout_command) {
    if (model::component_count <= 0) {
        report_message("nothing to output");
        return;
    }
    if (secure_mode_refuses("writing an OBJ file")) return;
    std::string name;
    if (args.count() >= 1) {
        name = args.word(1);
    } else {
        // The counter moves on only for unnamed exports: "knot 1.obj", then "knot 2.obj".
        name = "knot " + std::to_string(lobjout_counter++);
    }
    name = with_suffix(name, ".obj");
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        TextOut out(f);
        out.put("# ");
        out.put(kProductWebSite);
        out.put("\no ");
        out.put(model::knot_name && model::knot_name[0] ? model::knot_name : name.c_str());
        out.put('\n');
        // All beads are written first in store order, so bead j is OBJ vertex j + 1 in the lines
        // below.
        for (int i = 0; i < model::bead_count; i++) {
            const Point& p = model::bead_positions[i];
            out.put("v ");
            out.put_point(p.x, p.y, p.z);
            out.put('\n');
        }
        for (int c = 0; c < model::component_count; c++) {
            const Component& k = model::component_table[c];
            // Joins neighbouring beads of the component, and a closed one also gets a line from
            // last to first. A closed component with beads 3 to 5 gives "4 5", "5 6" and "6 4".
            // The 64-bit j keeps j + 2 from overflowing.
            for (long long j = k.first_bead; j < k.last_bead; j++) {
                out.put("l ");
                out.put_int(j + 1);
                out.put(' ');
                out.put_int(j + 2);
                out.put('\n');
            }
            if (k.closed) {
                out.put("l ");
                out.put_int((long long)k.last_bead + 1);
                out.put(' ');
                out.put_int((long long)k.first_bead + 1);
                out.put('\n');
            }
        }
        return 1;
    });
    if (written) print_printf("line OBJ written to `%s'\n", name.c_str());
}

// ---------------------------------------------------------------------------
// jvxout

// &, < and > as XML entities.
std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Maps 0 .. 1 to 0 .. 255 with halves rounded away from zero, so 0.5 gives 128. There is no
// clamping; callers pass values within the range.
int rounded_colour(double v) { return (int)std::lround(255 * v); }

void put_colour_line(TextOut& out, int r, int g, int b) {
    out.put("          <color type=\"rgb\">");
    out.put_int(r), out.put(' '), out.put_int(g), out.put(' '), out.put_int(b);
    out.put("</color>\n");
}

// Opens elements that `put_point_set_tail` closes. NUM must equal the number of points the caller
// writes between the two.
void put_point_set_head(TextOut& out, long long num) {
    out.put("      <pointSet point=\"hide\" dim=\"3\">\n        <points num=\"");
    out.put_int(num);
    out.put("\">\n");
}

void put_point_set_tail(TextOut& out) {
    out.put("          <thickness>2.0</thickness>\n");
    put_colour_line(out, 255, 0, 0);
    out.put("          <colorTag type=\"rgb\">255 0 255</colorTag>\n        </points>\n      </pointSet>\n");
}

void put_face_set_head(TextOut& out, long long num) {
    out.put("      <faceSet edge=\"show\" face=\"show\">\n        <faces num=\"");
    out.put_int(num);
    out.put("\">\n");
}

void put_box_point(TextOut& out, const Point& p) {
    out.put("        <p>");
    out.put_point(p.x, p.y, p.z);
    out.put("</p>\n");
}

void put_face_set_tail(TextOut& out, const double* rgb, const Point& lo, const Point& hi) {
    put_colour_line(out, rounded_colour(rgb[0]), rounded_colour(rgb[1]), rounded_colour(rgb[2]));
    out.put(
        "          <colorTag type=\"rgb\">255 0 255</colorTag>\n        </faces>\n        <edges>\n"
        "          <thickness>1.0</thickness>\n");
    // Edges are drawn in a grey opposed to the face's brightest channel, so that they stand out:
    // yellow (1, 1, 0) gets black edges, and a dark (0.2, 0.1, 0) gets 204.
    const int grey = rounded_colour(1 - std::max({rgb[0], rgb[1], rgb[2]}));
    put_colour_line(out, grey, grey, grey);
    out.put(
        "          <colorTag type=\"rgb\">255 0 0</colorTag>\n        </edges>\n      </faceSet>\n"
        "      <bndbox visible=\"hide\">\n");
    put_box_point(out, lo);
    put_box_point(out, hi);
    out.put(
        "      </bndbox>\n      <center visible=\"hide\">\n        <p>0.0 0.0 0.0</p>\n      </center>\n");
}

void put_geometry_head(TextOut& out, const char* kind, int index) {
    out.put("    <geometry name=\"");
    out.put(kind);
    out.put(" #");
    out.put_int(index);
    out.put("\">\n");
}

// Writes one component's smooth tube in the two wavefront passes. The drawn range is left on
// component I, and `jvxout_command` widens it again after the last one.
void write_jvx_component(TextOut& out, FILE* f, int i, const Point& lo, const Point& hi) {
    const Component& k = model::component_table[i];
    const int total = (k.last_bead - k.first_bead + 1) * prm::nsegments * prm::ncurve;
    export_item_total = total;
    wavefront_last_band_start = total - prm::nsegments;
    set_drawn_component_range(i, i);
    put_geometry_head(out, "Component", i);
    put_point_set_head(out, (long long)total + 1);
    // A filler for index 0. JVX faces count points from 0 while `wavefront_face_indices` counts
    // from 1, so the extra point lines them up, and it is the reason for the + 1 in the count
    // above.
    out.put("<p>0.0 0.0 0.0</p>\n");
    draw_pass(out, f, "wavefront-1");
    wavefront_vertex_count = prm::npoly;
    put_point_set_tail(out);
    put_face_set_head(out, total);
    draw_pass(out, f, "wavefront-2");
    put_face_set_tail(out, k.rgb, lo, hi);
    out.put("    </geometry>\n");
}

// The two corners of each side quad of the cylinder being drawn.
std::vector<Point> cylinder_sides;
void store_cylinder_side() {
    // Takes one quad per side, at most `nsegments` of them. Quads drawn after that are ignored.
    if (cylinder_sides.size() >= 2 * (size_t)std::max(prm::nsegments, 0)) return;
    // One lengthwise edge of the quad is enough, because the next side supplies the other. The
    // pair is stored as corner 3, then corner 0, and the points are interpolated in that
    // direction.
    cylinder_sides.push_back(render::quad_corners[3]);
    cylinder_sides.push_back(render::quad_corners[0]);
}

// Draws the edge from bead J with the hooks of `jvxout_command` in place, which fill
// `cylinder_sides`, then writes each side edge cut into equal pieces. It must not be called
// without those hooks.
void write_jvx_cylinder(TextOut& out, int j, int c) {
    const Component& comp = model::component_table[c];
    const int next = model::bead_next[j];
    const Point& a = model::bead_positions[j];
    const Point& b = model::bead_positions[next];
    const double length =
        std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    const int pieces = jvx_cylinder_pieces(length);
    cylinder_sides.clear();
    // Plain cylinders win when both cylinder modes are on, so an edge is written once.
    if (render::knot_drawing_mode & kDrawPlainCylinders) {
        draw_cylinder_between(a, b, prm::cradius);
    } else {
        const bool has_prev = comp.closed || j != comp.first_bead;
        const bool has_next = comp.closed || next != comp.last_bead;
        // At the free end of an open component the missing neighbour is made by reflection, so the
        // mitre there is a straight cut. With a = (1, 0, 0) and b = (3, 0, 0), the previous point
        // is (-1, 0, 0).
        const Point prev = has_prev ? model::bead_positions[model::bead_prev[j]]
                                    : Point{2 * a.x - b.x, 2 * a.y - b.y, 2 * a.z - b.z};
        const Point after = has_next ? model::bead_positions[model::bead_next[next]]
                                     : Point{2 * b.x - a.x, 2 * b.y - a.y, 2 * b.z - a.z};
        draw_mitred_cylinder(prev, a, b, after, prm::cradius);
    }
    // Counted from what was really drawn, so the point and face totals agree with the loops. With
    // no sides both loops are skipped, and so is the modulo by a zero total.
    const int sides = (int)cylinder_sides.size() / 2;
    put_geometry_head(out, "Cylinder", j);
    put_point_set_head(out, (long long)sides * (pieces + 1));
    for (int s = 0; s < sides; s++) {
        const Point& s0 = cylinder_sides[2 * (size_t)s];
        const Point& s1 = cylinder_sides[2 * (size_t)s + 1];
        for (int h = 0; h <= pieces; h++) {
            const double t = (double)h / pieces;
            out.put("<p>");
            out.put_point(s0.x * (1 - t) + s1.x * t, s0.y * (1 - t) + s1.y * t, s0.z * (1 - t) + s1.z * t, 3);
            out.put("</p>\n");
        }
    }
    put_point_set_tail(out);
    put_face_set_head(out, (long long)sides * pieces);
    const long long total = (long long)sides * (pieces + 1);
    for (int s = 0; s < sides; s++) {
        for (int h = 0; h < pieces; h++) {
            // Points are numbered from 0, side after side, with pieces + 1 on each. The modulo
            // joins the last side to the first: with 3 sides and 2 pieces there are 9 points, and
            // side 2, piece 1 gives the face 7 8 2 1.
            const long long a0 = (long long)s * (pieces + 1) + h, b0 = (long long)(s + 1) * (pieces + 1) + h;
            out.put("<f>");
            out.put_int(a0), out.put(' '), out.put_int(a0 + 1), out.put(' ');
            out.put_int((b0 + 1) % total), out.put(' '), out.put_int(b0 % total);
            out.put("</f>\n");
        }
    }
    const Point lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const Point hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    put_face_set_tail(out, comp.rgb, lo, hi);
    out.put("    </geometry>\n");
}

void write_jvx_bead(TextOut& out, int k, const Point& lo, const Point& hi) {
    const Point& p = model::bead_positions[k];
    put_geometry_head(out, "Bead", k);
    // This 12 and the 20 below are the row counts of the icosahedron tables and must change with
    // them.
    put_point_set_head(out, 12);
    for (const auto& v : kIcosahedronVertices) {
        out.put("<p>");
        out.put_point(v[0] * prm::bradius + p.x, v[1] * prm::bradius + p.y, v[2] * prm::bradius + p.z);
        out.put("</p>\n");
    }
    put_point_set_tail(out);
    put_face_set_head(out, 20);
    for (const auto& face : kIcosahedronFaces) {
        out.put("<f>");
        out.put_int(face[0]), out.put(' '), out.put_int(face[1]), out.put(' '), out.put_int(face[2]);
        out.put("</f>\n");
    }
    static const double kYellow[3] = {1, 1, 0};
    put_face_set_tail(out, kYellow, lo, hi);
    out.put("    </geometry>\n");
}

COMMAND_HANDLER(jvxout_command) {
    if (model::component_count <= 0) {
        report_message("!Nothing to output!");
        return;
    }
    if (secure_mode_refuses("writing a JVX file")) return;
    const std::string name = with_suffix(args.count() >= 1 ? args.word(1) : "knot", ".jvx");
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        TextOut out(f);
        fix_twist_before_export(1);
        out.put(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>\n<!DOCTYPE jvx-model SYSTEM "
            "\"");
        out.put(kJvxDtdAddress);
        out.put("\">\n<jvx-model>\n");
        char meta[200];
        std::snprintf(meta, sizeof meta, "  <meta generator=\"Plexorum %.4f (build %d%s)\"/>\n",
                      core::program_version, core::build_number,
                      core::build_suffix ? core::build_suffix : "");
        out.put(meta);
        out.put("  <meta date=\"");
        out.put(format_utc_timestamp());
        out.put("\"/>\n  <version type=\"dump\">0.10</version>\n  <title>");
        out.put(xml_escaped(name));
        out.put("</title>\n  <geometries>\n");
        // Turns the OBJ writers into JVX ones for the component passes. Normals are switched off
        // because they would be written as OBJ "vn" lines.
        obj_point_prefix = "<p>";
        obj_point_suffix = "</p>";
        obj_face_prefix = "<f>";
        obj_face_suffix = "</f>";
        obj_normals = false;
        Point hi, lo;
        compute_link_bounding_box(hi, lo);
        const int saved_silent = prm::silent;
        prm::silent = 1;
        // The drawing modes are tested one by one, so a link shown with both tubes and beads gets
        // both kinds of geometry in one file.
        if (render::knot_drawing_mode & kDrawSmoothTubes)
            for (int i = 0; i < model::component_count; i++) write_jvx_component(out, f, i, lo, hi);
        if (render::knot_drawing_mode & (kDrawPlainCylinders | kDrawMitredCylinders)) {
            // The cylinder functions are called directly and not through `draw_pass`, so the hooks
            // are set by hand here and must be put back for whatever is drawn next.
            const PlainHook saved_begin = hook_begin_quads, saved_end = hook_end_quads;
            const PointHook saved_vertex = hook_vertex, saved_normal = hook_normal;
            hook_begin_quads = no_plain_hook;
            hook_end_quads = store_cylinder_side;
            hook_vertex = no_point_hook;
            hook_normal = no_point_hook;
            for_each_edge([&](int j, int c) { write_jvx_cylinder(out, j, c); });
            hook_begin_quads = saved_begin;
            hook_end_quads = saved_end;
            hook_vertex = saved_vertex;
            hook_normal = saved_normal;
        }
        if (render::knot_drawing_mode & kDrawBeads)
            for (int k = 0; k < model::bead_count; k++) write_jvx_bead(out, k, lo, hi);
        prm::silent = saved_silent;
        // Undoes the single-component range of the tube passes, so that later drawings show the
        // whole link again.
        set_drawn_component_range(0, 1000000000);
        set_obj_prefixes();
        out.put("  </geometries>\n</jvx-model>\n");
        return 1;
    });
    if (written) print_printf("Data written to file `%s'.\n", name.c_str());
}

// ---------------------------------------------------------------------------
// psdl

COMMAND_HANDLER(psdl_command) {
    report_message("!command no longer supported, turn debugging on to use this command");
    // The message above appears in either case; the export goes on only when debugging is on.
    if (prm::Debug == 0) return;
    if (secure_mode_refuses("writing an SDL file")) return;
    const std::string stem = args.count() >= 1 ? args.word(1) : "knot";
    sdl_shader_name = args.count() >= 2 ? args.word(2) : "KnotShader";
    // Two files share the stem: "knot" gives knotD.sdl with the faces and knotM.sdl with their
    // instances.
    const std::string definition = stem + "D.sdl", model = stem + "M.sdl";
    int faces = 0;
    const int written = write_file_whole(definition.c_str(), false, [&](FILE* f) {
        TextOut out(f);
        fix_twist_before_export(1);
        const bool broken =
            (args.count() >= 3 && is_abbreviation_of(args.word(3), "broken")) || render::broken_drawing;
        if (broken) print_output_text("Outputing broken surface.\n");
        sdl_broken_faces = broken;
        draw_pass(out, f, "alias");
        sdl_broken_faces = false;
        // Read straight after the pass, while the counter still holds the number of faces written.
        // The model file needs it to name KnotFace0 up to the last.
        faces = prm::npoly;
        return 1;
    });
    if (!written) return;
    print_printf("SDL DEFINITION written to file `%s'.\n", definition.c_str());
    if (!write_file_whole(model.c_str(), false, [&](FILE* f) {
            TextOut out(f);
            for (int n = 0; n < faces; n++) {
                out.put("   instance KnotFace");
                out.put_int(n);
                out.put("();\n");
            }
            return 1;
        }))
        return;
    print_printf("SDL MODEL written to file `%s'.\n", model.c_str());
}

}  // namespace

// Makes the writer sets and the four commands available. The set names must match the strings
// given to `draw_pass`, which selects a set by name.
void register_wavefront_exports() {
    struct Row {
        const char* name;
        void (*install)();
        int rank;
    };
    static const Row rows[] = {
        {"wavefront-1", install_wavefront_1, kSetRankWavefront1},
        {"bwavefront-1", install_bwavefront_1, kSetRankBwavefront1},
        {"alias", install_alias, kSetRankAlias},
        {"wavefront-2", install_wavefront_2, kSetRankWavefront2},
        {"bwavefront-2", install_bwavefront_2, kSetRankBwavefront2},
    };
    for (const Row& row : rows)
        drawing_function_sets().enter(row.name, DrawingFunctionSet{row.install, true}, row.rank);
    register_command("objout", objout_command);
    register_command("lobjout", lobjout_command);
    register_command("jvxout", jvxout_command);
    register_command("psdl", psdl_command);
}
