/*
 * Gathers points from the quads of a drawn tube and writes them as DXF meshes, SDL patches,
 * POV-Ray Bezier patches or plain paths. The surface writers share one control vertex grid: it is
 * allocated for the current settings, filled while a frame is drawn with the "NURBS" set, then
 * written out and released. The path commands keep no grid; their hook writes sampled quad corners
 * while the knot is being drawn. Writers that go through with_grid_out take their file from
 * export_file, so it has to be set before they are called.
 */
#include "export/nurbs.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "core/commands.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/dxf.h"
#include "export/surface_export.h"
#include "export/text_out.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/view.h"

using namespace exports;

namespace exports {
// Point (u, v) lies at index u + v * cv_nu, so u runs fastest. The normals use the same index, or
// the array is empty when the grid was taken without them.
std::vector<Point> cv_grid;
std::vector<Point> cv_normals;
int cv_nu = 0;
int cv_nv = 0;
// Nonzero means that the surface does not close in u, which changes the knot values and the number
// of rows in the SDL output.
int cv_grid_open = 0;
// The index of the next vertex that the drawing hook stores, counted from the start of the grid.
long long cv_count = 0;
bool cv_grid_present = false;
int pov_hsize = 1, pov_vsize = 1, pov_hskip = 0, pov_vskip = 0;
}  // namespace exports

namespace {

Point sub(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }
Point add(const Point& a, const Point& b) { return Point{a.x + b.x, a.y + b.y, a.z + b.z}; }
Point scaled(const Point& a, double s) { return Point{a.x * s, a.y * s, a.z * s}; }
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(const Point& a) { return std::sqrt(dot(a, a)); }
// The unit vector, or zero for a zero vector (no NaN reaches a file).
Point unit(const Point& a) {
    const double n = norm(a);
    return n > 0 ? scaled(a, 1 / n) : Point{0, 0, 0};
}

// The file of a writer; the writers run inside a whole-file writer.
TextOut* grid_out = nullptr;

// Indices wrap in both directions, so callers can ask for neighbours past an edge. The second
// remainder handles negative values: with cv_nu = 8, u = -1 gives 7 and u = 8 gives 0. A grid must
// be present; the sizes outlive a release, so they do not show whether the points are still there.
const Point& grid_at(int u, int v) {
    u = ((u % cv_nu) + cv_nu) % cv_nu;
    v = ((v % cv_nv) + cv_nv) % cv_nv;
    return cv_grid[(size_t)u + (size_t)v * (size_t)cv_nu];
}
const Point& normal_at(int u, int v) {
    u = ((u % cv_nu) + cv_nu) % cv_nu;
    v = ((v % cv_nv) + cv_nv) % cv_nv;
    return cv_normals[(size_t)u + (size_t)v * (size_t)cv_nu];
}

// Takes the arrays; false (and nothing kept) when they cannot be had.
bool take_grid(int nu, int nv, bool normals) {
    // The old arrays go first, so the old and the new grid are never held together. The returned
    // state is therefore empty after a refused size as well.
    release_control_vertex_grid();
    if (nu <= 0 || nv <= 0) return false;
    const long long size = (long long)nu * nv;
    try {
        cv_grid.assign((size_t)size, Point{0, 0, 0});
        // When this second array cannot be had, the handlers below also drop the first one.
        if (normals) cv_normals.assign((size_t)size, Point{0, 0, 0});
    } catch (const std::bad_alloc&) {
        release_control_vertex_grid();
        return false;
    } catch (const std::length_error&) {
        release_control_vertex_grid();
        return false;
    }
    // The sizes are set after both arrays are held, and the count restarts so that the next
    // drawing fills from index 0.
    cv_nu = nu;
    cv_nv = nv;
    cv_count = 0;
    cv_grid_present = true;
    return true;
}

// The tube grid of the one component for the "NURBS" set.
bool allocate_tube_control_vertex_grid() {
    cv_grid_open = 0;
    cv_count = 0;
    // U runs around the tube and V along it, with ncurve rings for each bead: 10 rings and 40
    // beads give 400 in V.
    const int nu = prm::nsegments, nv = prm::ncurve * model::bead_count;
    print_printf("Number of CVs in U is %d, in V is %d.\n", nu, nv);
    if (prm::Debug)
        print_printf("Trying to get %lld bytes for control vertex buffer... ", (long long)nu * nv * 24);
    if (!take_grid(nu, nv, true)) {
        report_message("Can't allocate memory for control vertices.");
        // A failure changes the current drawing function, so callers note its name before the call
        // and restore it themselves.
        select_drawing_function("nothing");
        return false;
    }
    if (prm::Debug) {
        print_printf("Got it!\nTrying to get %lld bytes for normals buffer... ", (long long)nu * nv * 24);
        print_output_text("Got it!\n");
    }
    return true;
}

// Runs at the end of each quad and keeps its first corner. Since the index simply counts up, the
// quads have to arrive ring by ring with u running fastest to match grid_at.
void store_control_vertex() {
    // Quads beyond the grid's size are dropped, so a drawing that produces more of them cannot
    // write past the arrays.
    if (!cv_grid_present || cv_count >= (long long)cv_grid.size()) return;
    cv_grid[(size_t)cv_count] = render::quad_corners[0];
    if (!cv_normals.empty()) cv_normals[(size_t)cv_count] = render::quad_normals[0];
    cv_count++;
}

// The record ends with the group code 0 that opens the next entity, so whatever follows must start
// with an entity name: another VERTEX, or the SEQEND of kMeshEnd.
void put_dxf_mesh_vertex(TextOut& out, const Point& p) {
    out.put("VERTEX\n  8\n0\n 10\n");
    out.put_real(p.x);
    out.put("\n 20\n");
    out.put_real(p.y);
    out.put("\n 30\n");
    out.put_real(p.z);
    out.put("\n 70\n80\n  0\n");
}

// The output begins with a bare number, so the text before it, the header template, has to end
// with the group code of the first count. The pair goes out twice, m and n each under two codes.
void put_mesh_counts(TextOut& out, int m, int n) {
    out.put_int(m), out.put("\n 72\n"), out.put_int(n), out.put("\n 73\n");
    out.put_int(m), out.put("\n 74\n"), out.put_int(n), out.put("\n  0\n");
}

// Starts with an entity name because the vertex record before it has already written the group
// code 0. The DXF path writer ends with the same text.
constexpr const char* kMeshEnd = "SEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";

// Runs the writer with grid_out over export_file.
template <class F>
auto with_grid_out(F&& f) {
    // The writer is bound to export_file as it is at this moment. The callback has to return a
    // value, because the result is kept in a variable; this is why the void-like callbacks return
    // 0.
    TextOut out(export_file);
    grid_out = &out;
    auto result = f(out);
    grid_out = nullptr;
    return result;
}

// The words of the one-component check.
bool one_component(bool as_error) {
    // An empty scene is refused as well, since only a count of exactly 1 passes.
    if (model::component_count == 1) return true;
    report_message(as_error ? "!This commands only works for one component knots."
                            : "This commands only works for one component knots.");
    return false;
}

// The template of the home folder, or false after "!can't find file %s".
bool read_template(const char* name, std::string* text) {
    const std::string path = core::installation_folder + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report_formatted("!can't find file %s", path.c_str());
        return false;
    }
    // The bytes are taken unchanged, line ends included, because the stream is opened in binary
    // mode.
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Draws one frame with "NURBS" into a fresh tube grid; false without a grid.
bool fill_tube_grid(FILE* f) {
    // The name is read before the allocation, which switches to "nothing" when it fails.
    const std::string saved = render::drawing_function_name;
    if (!allocate_tube_control_vertex_grid()) {
        restore_saved_drawing_set(saved);
        return false;
    }
    export_frame(f, "NURBS");
    return true;
}

// ---------------------------------------------------------------------------
// dxf, sdxf

void write_mesh_file(const CommandArgs& args, bool fudged) {
    // This mode has a writer of its own, so it branches off before the one-component check and
    // needs no template.
    if (render::knot_drawing_mode & kDrawPlainCylinders) {
        print_output_text("Writing DXF 3DFACEs.\n");
        write_dxf_surface(args.word(1), "", args.count());
        return;
    }
    if (!one_component(true)) return;
    if (secure_mode_refuses("writing a DXF file")) return;
    std::string header;
    // The template is read before the output file is opened, so a missing template cannot leave a
    // half-made file behind.
    if (!read_template("Header.dxf", &header)) return;
    fix_twist_before_export(1);
    const std::string name = std::string(args.count() >= 1 ? args.word(1) : "knot") + ".dxf";
    // Only sdxf takes the two extra numbers; for dxf both stay 0, which selects the ordinary mesh
    // below.
    const int ufudge = fudged ? args.integer(2) : 0, vfudge = fudged ? args.integer(3) : 0;
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        std::fwrite(header.data(), 1, header.size(), f);
        if (!fill_tube_grid(f)) return 0;
        // Set only after the frame has been drawn and cleared again before the callback returns,
        // so no later writer picks up a file that is no longer its own.
        export_file = f;
        const bool ok =
            ufudge || vfudge ? write_dxf_fudged_mesh(ufudge, vfudge) : write_dxf_control_vertex_mesh();
        export_file = nullptr;
        return ok ? 1 : 0;
    });
    if (written) print_printf("Data written to file `%s'.\n", name.c_str());
}

COMMAND_HANDLER(dxf_command) { write_mesh_file(args, false); }
COMMAND_HANDLER(sdxf_command) { write_mesh_file(args, true); }

// ---------------------------------------------------------------------------
// sdl

COMMAND_HANDLER(sdl_command) {
    if (!one_component(false)) return;
    if (secure_mode_refuses("writing an SDL file")) return;
    fix_twist_before_export(1);
    const std::string name = std::string(args.count() >= 1 ? args.word(1) : "knot") + ".sdl";
    const std::string patch = args.count() >= 2 ? args.word(2) : "KnotPatch";
    const std::string shader = args.count() >= 3 ? args.word(3) : "KnotShader";
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        const std::string saved = render::drawing_function_name;
        // The allocation comes before the header because the header's knot lists are computed from
        // cv_nu and cv_nv. The points themselves are not needed until the frame has been drawn.
        if (!allocate_tube_control_vertex_grid()) {
            restore_saved_drawing_set(saved);
            return 0;
        }
        export_file = f;
        write_sdl_patch_header(patch.c_str(), shader.c_str());
        export_file = nullptr;
        export_frame(f, "NURBS");
        export_file = f;
        // This writes the cvs list that the header left open, closes the patch and releases the
        // grid, so it has to come last.
        write_sdl_patch_control_vertices(patch.c_str());
        export_file = nullptr;
        return 1;
    });
    if (written) print_printf("Data written to file `%s'.\n", name.c_str());
}

// ---------------------------------------------------------------------------
// povray

enum class PovWord { skip };
constexpr OptionRow<PovWord> kPovWords[] = {{"skip", PovWord::skip}};

// Makes one bicubic patch for each grid cell (u, v). Its 16 control points are numbered i + 4 * j,
// with i along u and j along v, so the corners are 0, 3, 12 and 15. Edge points come from
// povray_handle and inner points from the edges. Rows past LIMIT are left out, which keeps an open
// component from being closed by a tube between its ends.
void write_povray_patches(TextOut& out, long long limit) {
    if (!cv_grid_present) return;
    const int nu = cv_nu, nv = cv_nv;
    const long long period = (long long)model::bead_count * prm::ncurve;
    long long k = 0;
    for (int u = 0; u < nu; u++) {
        for (int v = 0; v < nv; v++) {
            const Point x00 = grid_at(u, v), x10 = grid_at(u + 1, v), x01 = grid_at(u, v + 1),
                        x11 = grid_at(u + 1, v + 1);
            // X is the corner the handle belongs to, Y the other end of the edge, W the grid point
            // beyond X on the same line and N the normal at X.
            auto handle = [&](const Point& x, const Point& y, const Point& w, const Point& n) {
                Point h = povray_handle(x, y, w);
                if (prm::bezplane) {
                    const Point d = sub(h, x);
                    // Removes the part of the offset along the normal, so the handle lies in the
                    // tangent plane at x; this relies on a unit normal. An offset of (1, 0, 2)
                    // with the normal (0, 0, 1) becomes (1, 0, 0).
                    h = add(x, sub(d, scaled(n, dot(d, n))));
                }
                return h;
            };
            const Point n00 = normal_at(u, v), n10 = normal_at(u + 1, v), n01 = normal_at(u, v + 1),
                        n11 = normal_at(u + 1, v + 1);
            Point p[16];
            p[0] = x00;
            p[1] = handle(x00, x10, grid_at(u - 1, v), n00);
            p[2] = handle(x10, x00, grid_at(u + 2, v), n10);
            p[3] = x10;
            p[4] = handle(x00, x01, grid_at(u, v - 1), n00);
            p[7] = handle(x10, x11, grid_at(u + 1, v - 1), n10);
            p[8] = handle(x01, x00, grid_at(u, v + 2), n01);
            p[11] = handle(x11, x10, grid_at(u + 1, v + 2), n11);
            p[12] = x01;
            p[13] = handle(x01, x11, grid_at(u - 1, v + 1), n01);
            p[14] = handle(x11, x01, grid_at(u + 2, v + 1), n11);
            p[15] = x11;
            // Each inner point completes a parallelogram with its corner and the two handles
            // there. With the corner at the origin and handles (1, 0, 0) and (0, 1, 0), it is (1,
            // 1, 0).
            p[5] = sub(add(p[1], p[4]), p[0]);
            p[6] = sub(add(p[7], p[2]), p[3]);
            p[9] = sub(add(p[8], p[13]), p[12]);
            p[10] = sub(add(p[11], p[14]), p[15]);
            // The transform is declared once, ahead of the first patch, because each object refers
            // to it. The scale-only variant goes out as a POV-Ray comment.
            if (k == 0) {
                char text[600];
                std::snprintf(text, sizeof text,
                              "//#declare PX_transform = transform {scale <%f, %f, %f>}\n\n", prm::vscale,
                              prm::vscale, prm::vscale);
                out.put(text);
                double ax = 0, ay = 0, az = 0;
                rotation_matrix_to_euler_angles(ax, ay, az, render::view_rotation_matrix);
                std::snprintf(
                    text, sizeof text,
                    "#declare PX_transform = transform {\n   rotate <%f,0,0>\n   rotate <0,%f,0>\n   rotate "
                    "<0,0,%f>\n   scale <%f, %f, %f>\n   translate <%f, %f, %f>\n}\n\n",
                    ax, ay, az, prm::vscale, prm::vscale, prm::vscale, prm::trx, prm::try_, prm::trz);
                out.put(text);
            }
            // V runs fastest and the period equals the number of rings, so the remainder is v. An
            // open component of 40 beads with ncurve 10 has the limit 370: v = 0 .. 370 is written
            // and 371 .. 399 is skipped. Testing the period first avoids a remainder by zero.
            if (period <= 0 || k % period <= limit) {
                out.put("#declare knot");
                out.put_int(k);
                out.put(" = bicubic_patch {\n   type 1 flatness 0.01 u_steps 3 v_steps 3,");
                for (int i = 0; i < 16; i++) {
                    out.put("   <");
                    out.put_real(p[i].x);
                    out.put(", ");
                    out.put_real(p[i].y);
                    out.put(", ");
                    out.put_real(p[i].z);
                    out.put(i < 15 ? ">,\n" : ">\n");
                }
                out.put("   texture {ksurf}\n}\nobject {knot");
                out.put_int(k);
                out.put(" transform PX_transform}\n");
            }
            // Counts skipped patches too, so the patch names can have gaps but still give the
            // cell: k = u * nv + v.
            k++;
        }
    }
    release_control_vertex_grid();
}

COMMAND_HANDLER(povray_command) {
    if (args.count() >= 1 && args.option(1, kPovWords)) {
        if (args.count() >= 2) {
            pov_hsize = args.integer(2);
            pov_vsize = args.integer(3);
            pov_hskip = args.integer(4);
            pov_vskip = args.integer(5);
        }
        print_printf("Bezier patch hsize = %d, vsize = %d, hskip = %d, vskip = %d.\n", pov_hsize, pov_vsize,
                     pov_hskip, pov_vskip);
        return;
    }
    if (model::component_count <= 0 || model::bead_count < 3) {
        report_message("!nothing to output");
        return;
    }
    // The number of rings is ncurve times the beads, so a value of 0 or less would give no grid.
    if (prm::ncurve <= 0) {
        report_formatted("!bad value (%d) for ncur", prm::ncurve);
        return;
    }
    if (model::component_count > 1) {
        report_message("!this commands only works for one component knots");
        return;
    }
    if (secure_mode_refuses("writing a POV-Ray file")) return;
    // A closed component gets a bound far above ordinary ring counts, so its patches all pass. For
    // an open one the last three beads are taken off; with exactly 3 beads the limit is 0 and only
    // v = 0 remains.
    const long long limit = model::component_table[0].closed || prm::Debug == 75465
                                ? 1999888777LL
                                : ((long long)model::bead_count - 3) * prm::ncurve;
    fix_twist_before_export(1);
    std::string name = args.count() == 1 ? args.word(1) : "knot";
    if (!ends_with_ignoring_case(".pov", name.c_str())) name += ".pov";
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        if (!fill_tube_grid(f)) return 0;
        TextOut out(f);
        write_povray_patches(out, limit);
        return 1;
    });
    if (written) print_printf("data written to file `%s'\n", name.c_str());
}

// ---------------------------------------------------------------------------
// pdxf, kpath

// The running path pass.
TextOut* path_out = nullptr;
long long path_quad_counter = 0;
long long path_sample_counter = 0;
int path_start = 0;
int path_skip = 1;

// True when this quad starts a sampled ring.
bool path_sample_due() {
    // The counter moves on every call, so a hook must ask exactly once per quad. With 8 segments,
    // start 2 and skip 3, the quads 2, 26 and 50 are due, which is the same vertex on rings 0, 3
    // and 6.
    const long long q = path_quad_counter++;
    const int n = std::max(prm::nsegments, 1);
    if (q % n != path_start) return false;
    const long long m = path_sample_counter++;
    return m % path_skip == 0;
}

void write_path_vertex_dxf() {
    // Outside a path pass path_out is null, and the test stops before the counters move.
    if (!path_out || !path_sample_due()) return;
    const Point& p = render::quad_corners[0];
    path_out->put("VERTEX\n  8\n0\n 10\n");
    path_out->put_real(p.x);
    path_out->put("\n 20\n");
    path_out->put_real(p.y);
    path_out->put("\n 30\n");
    path_out->put_real(p.z);
    path_out->put("\n 70\n48\n  0\n");
}

void write_path_vertex_raw() {
    if (!path_out || !path_sample_due()) return;
    const Point& p = render::quad_corners[0];
    path_out->put_point(p.x, p.y, p.z);
    path_out->put('\n');
}

enum class SkipWord { ncur };
constexpr OptionRow<SkipWord> kNcurWord[] = {{"ncur", SkipWord::ncur}};

void write_path(const CommandArgs& args, bool dxf) {
    int skip = 1;
    // two words with "frame" (any prefix) as the second, or fewer than three: skip 1
    if (args.count() >= 3) skip = args.option(3, kNcurWord) ? prm::ncurve : args.integer(3);
    // The step is used as a divisor in path_sample_due, so zero must not get through; this also
    // catches an ncurve of 0 or less.
    if (skip <= 0) {
        report_message("!Skip value must be positive.");
        return;
    }
    path_sample_counter = 0;
    if (!one_component(true)) return;
    if (secure_mode_refuses(dxf ? "writing a DXF file" : "writing a path file")) return;
    std::string header;
    if (dxf && !read_template("Bspline-curve-header.dxf", &header)) return;
    fix_twist_before_export(1);
    const std::string name =
        std::string(args.count() >= 1 ? args.word(1) : "knot-path") + (dxf ? ".dxf" : "");
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        TextOut out(f);
        out.put(header);
        // The current set is noted before the path set replaces it and is restored once the knot
        // has been drawn.
        const std::string saved = render::drawing_function_name;
        save_restore_drawing_function(0);
        select_drawing_function(dxf ? "path" : "rawpath");
        path_quad_counter = 0;
        path_skip = skip;
        const int n = std::max(prm::nsegments, 1);
        // The start is wrapped into one ring: with 8 segments, 10 becomes 2 and -1 becomes 7. A
        // second word that is not an integer starts at 0.
        path_start = args.count() >= 2 && (args.kind(2) & kKindInteger) ? ((args.integer(2) % n) + n) % n : 0;
        if (path_start != 0) print_printf("Starting at vertex %d.\n", path_start);
        const int saved_drawing = prm::Drawing;
        const unsigned saved_mode = render::knot_drawing_mode;
        prm::Drawing = 1;
        // Mode 512 is drawn as it is; any other mode is replaced by 1 for this pass and put back
        // from saved_mode.
        if (render::knot_drawing_mode != 512) set_knot_drawing_mode(1);
        // The pointer is set just around the drawing, because the hooks write whenever it is not
        // null.
        path_out = &out;
        draw_knot();
        path_out = nullptr;
        set_knot_drawing_mode(saved_mode);
        prm::Drawing = saved_drawing;
        restore_saved_drawing_set(saved);
        if (dxf) out.put(kMeshEnd);
        return 1;
    });
    if (written) print_printf("Data written to file `%s'.\n", name.c_str());
}

COMMAND_HANDLER(pdxf_command) { write_path(args, true); }
COMMAND_HANDLER(kpath_command) { write_path(args, false); }

// The sets built on this act only when a quad ends, when they read its first corner from
// quad_corners. The other three hooks are set to do nothing, replacing those of the previous set.
void install_end_quads(PlainHook writer) {
    hook_begin_quads = no_plain_hook;
    hook_end_quads = writer;
    hook_vertex = no_point_hook;
    hook_normal = no_point_hook;
}
void install_nurbs() { install_end_quads(store_control_vertex); }
void install_path() { install_end_quads(write_path_vertex_dxf); }
void install_rawpath() { install_end_quads(write_path_vertex_raw); }

}  // namespace

// Hands a caller a grid to fill directly, without normals and marked open in u. The pointer goes
// into cv_grid and is valid until the grid is released or taken again. FILE stays in export_file
// for the writers called afterwards. Returns 1, or 0 after a report.
int allocate_control_vertex_grid(int nu, int nv, Point** grid, FILE* file) {
    cv_grid_open = 1;
    cv_nu = nu;
    cv_nv = nv;
    export_file = file;
    if (prm::Debug) print_printf("Number of CVs in U is %d, in V is %d.\n", nu, nv);
    if (!take_grid(nu, nv, false)) {
        report_message("!Can't allocate memory for control vertices.");
        return 0;
    }
    cv_grid_open = 1;
    *grid = cv_grid.data();
    return 1;
}

void release_control_vertex_grid() {
    // Swapping with an empty vector gives the memory back, which clear would not do. The sizes
    // keep their last values, so cv_grid_present is the flag to test; a second release does no
    // harm.
    std::vector<Point>().swap(cv_grid);
    std::vector<Point>().swap(cv_normals);
    cv_grid_present = false;
}

// Gives two more values than there are control vertices in that direction. A closed direction
// repeats three vertices, so n = 8 has 11 of them and the 13 values 0 .. 12. An open one clamps
// both ends: n = 6 gives 2, 2, 2, 3, 4, 5, 5, 5.
std::vector<int> sdl_knot_values(int n, bool open) {
    std::vector<int> values;
    if (!open) {
        for (int k = 0; k <= n + 4; k++) values.push_back(k);
        return values;
    }
    values.push_back(2);
    for (int k = 1; k <= n + 1; k++) values.push_back(std::max(std::min(k, n - 1), 2));
    return values;
}

// The handle leaves x along the average of the directions w to x and x to y, for a third of the
// edge length. With x at the origin, y = (3, 0, 0) and w = (0, -2, 0) it is about (0.71, 0.71, 0).
// Swapping y and w reverses the direction, so patches that meet at x join smoothly. If the two
// directions cancel, the handle is x itself.
Point povray_handle(const Point& x, const Point& y, const Point& w) {
    const Point d = unit(sub(x, w));
    const Point e = sub(y, x);
    return add(x, scaled(unit(add(d, unit(e))), norm(e) * 0.33333333));
}

bool write_dxf_control_vertex_mesh() {
    if (!cv_grid_present) {
        report_message("!Memory for control vertices not allocated.");
        return false;
    }
    with_grid_out([](TextOut& out) {
        // The second count runs fastest in the vertex list, so cv_nu goes there and the grid can
        // be written in storage order.
        put_mesh_counts(out, cv_nv, cv_nu);
        const long long total = (long long)cv_nu * cv_nv;
        for (long long i = 0; i < total; i++) {
            // Progress is shown at every third block of cv_nv vertices, after flushing what has
            // been written so far.
            if (i % cv_nv == 0 && (i / cv_nv) % 3 == 0) {
                out.flush();
                print_percentage((double)i, (double)total);
            }
            put_dxf_mesh_vertex(out, cv_grid[(size_t)i]);
        }
        out.put(kMeshEnd);
        return 0;
    });
    release_control_vertex_grid();
    print_output_text("-\n");
    return true;
}

bool write_dxf_fudged_mesh(int ufudge, int vfudge) {
    print_printf("ufudge = %d, vfudge = %d.\n", ufudge, vfudge);
    if (!cv_grid_present) {
        report_message("!Memory for control vertices not allocated.");
        return false;
    }
    // The sums are formed in 64 bits, so a large fudge cannot overflow before the range check; the
    // limit then keeps both counts within an int.
    const long long m = (long long)cv_nv + vfudge, n = (long long)cv_nu + ufudge;
    if (m <= 0 || n <= 0 || m > 1000000000 || n > 1000000000) {
        report_formatted("!bad value (%lld) for the mesh size", m <= 0 || m > 1000000000 ? m : n);
        // The grid is given up on this path too, as it is after a successful write.
        release_control_vertex_grid();
        return false;
    }
    with_grid_out([&](TextOut& out) {
        put_mesh_counts(out, (int)m, (int)n);
        for (long long r = 0; r < m; r++)
            for (long long c = 0; c < n; c++)
                put_dxf_mesh_vertex(out, grid_at((int)(c % cv_nu), (int)(r % cv_nv)));
        out.put(kMeshEnd);
        return 0;
    });
    release_control_vertex_grid();
    return true;
}

void write_sdl_patch_header(const char* name, const char* shader) {
    with_grid_out([&](TextOut& out) {
        out.put("patch ");
        out.put(name);
        out.put(
            " (\n     udegree = 3, vdegree = 3,\n     doublesided = TRUE, opposite = FALSE,\n"
            "     subdivide = adaptive,\n     divisions = (2, 4),\n     curvature = 0.960000,\n");
        if (!cv_grid_open) out.put("     uclosed = TRUE, vclosed = TRUE,\n");
        out.put("     shader = ( ");
        out.put(shader);
        out.put(" ),\n     casts_shadow = TRUE,\n     active = TRUE,\n");
        auto put_knots = [&](const char* label, const std::vector<int>& values) {
            out.put(label);
            for (size_t p = 0; p < values.size(); p++) {
                if (p > 0) out.put(',');
                // Breaks the line before the eighth value and then before every eighth one after
                // it, so the first line holds seven values.
                if (p % 8 == 7) out.put("\n               ");
                out.put(" ");
                out.put_int(values[p]);
                out.put(".0");
            }
            out.put(" ),\n");
        };
        // Only u can be open; v is always written as a closed direction, to match the three extra
        // vertices in each row of the cvs list.
        put_knots("     uknots = (", sdl_knot_values(cv_nu, cv_grid_open != 0));
        put_knots("     vknots = (", sdl_knot_values(cv_nv, false));
        out.put("     cvs = (\n");
        return 0;
    });
}

void write_sdl_patch_control_vertices(const char* name) {
    if (!cv_grid_present) return;
    with_grid_out([&](TextOut& out) {
        // A closed cubic direction needs its first three vertices again at the end, which grid_at
        // supplies by wrapping: 8 around the tube give 11 rows. The inner loop does the same for v
        // in every case.
        const int rows = cv_grid_open ? cv_nu : cv_nu + 3;
        char text[400];
        for (int u = 0; u < rows; u++) {
            if (u % 3 == 0) {
                out.flush();
                print_percentage(u, rows);
            }
            out.put("          (");
            for (int v = 0; v <= cv_nv + 2; v++) {
                if (v > 0) out.put(",\n           ");
                const Point& p = grid_at(u, v);
                std::snprintf(text, sizeof text, "cv(( %f, %f, %f), %f)", p.x, p.y, p.z, prm::weight);
                out.put(text);
            }
            // The last row has no comma-free exception in the list: rows are separated by their
            // closing brackets alone, with a blank line between them.
            out.put(u + 1 < rows ? " ),\n\n" : " )\n");
        }
        out.put("    )\n);  /* End of patch ");
        out.put(name);
        out.put(" */\n\n");
        return 0;
    });
    release_control_vertex_grid();
    print_output_text("-\n");
}

void register_nurbs_commands() {
    // The set names have to match the strings used above, where export_frame and
    // select_drawing_function ask for them.
    drawing_function_sets().enter("NURBS", DrawingFunctionSet{install_nurbs, true}, kSetRankNurbs);
    drawing_function_sets().enter("path", DrawingFunctionSet{install_path, true}, kSetRankPath);
    drawing_function_sets().enter("rawpath", DrawingFunctionSet{install_rawpath, true}, kSetRankRawpath);
    register_command("sdl", sdl_command);
    register_command("dxf", dxf_command);
    register_command("sdxf", sdxf_command);
    register_command("povray", povray_command);
    register_command("pdxf", pdxf_command);
    register_command("kpath", kpath_command);
}
