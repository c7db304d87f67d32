/*
 * Writes the spun surface out as PostScript, as an SDL patch and as two DXF forms, and renders
 * movies of it turning in four dimensions. The exporters read the shared records of spun_surface,
 * which lie ring after ring: spin step m of arc edge i is record i * 4dss + m. The wire frame
 * needs three calls in order, begin, lines and close, which share one temporary file. A movie
 * splits an SDL template once, then for each frame rebuilds the surface, writes its patch through
 * the SDL exporter, joins the pieces into a scene and runs the chosen renderer on it.
 */
#include "fourd/exports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "export/dxf.h"
#include "export/nurbs.h"
#include "export/postscript_writer.h"
#include "export/surface_export.h"
#include "fourd/fourd.h"
#include "fourd/rotation_4d.h"
#include "fourd/spin_plane.h"
#include "fourd/spun_surface.h"
#include "model/bead_store.h"
#include "render/drawing_hooks.h"
#include "render/frame.h"
#include "render/knot_drawer.h"
#include "ui/panel.h"
#include "ui/windows.h"

using namespace fourd;

namespace fourd {
// 1 runs the raytracer and 0 the renderer; `asmsetup run` changes it.
int movie_runner_4d = 0;
// The three names stay empty until `asmsetup` sets them or print_spun_movie_setup fills in the
// defaults.
std::string movie_shader_name;
std::string movie_patch_name;
std::string movie_sdl_name;
}  // namespace fourd

namespace {

constexpr double kTwoPi = 2 * M_PI;
constexpr double kDegree = M_PI / 180;

Point sub(const Point& a, const Point& b) { return Point{a.x - b.x, a.y - b.y, a.z - b.z}; }
Point cross(const Point& a, const Point& b) {
    return Point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector of length zero comes back unchanged instead of being divided by zero, so a quad
// collapsed to a line or point gets a zero normal.
Point unit(const Point& a) {
    const double l = std::sqrt(dot(a, a));
    return l > 0 ? Point{a.x / l, a.y / l, a.z / l} : a;
}

// The surface as the exports need it: built again when it is not valid or the link
// has changed size since. False when that fails.
bool spun_surface_ready() {
    const SpunSurface& s = spun_surface;
    if (s.spun_valid && s.records_bead_count == model::bead_count) return true;
    return build_spun_surface() != 0;
}

// The records in use that make whole arc edges of `4dss` steps: false after a report
// when there are none (or no steps).
bool arc_edges(int& steps, int& edges) {
    steps = prm::p4dss;
    const int n = spun_surface.count;
    if (steps <= 0) {
        report_message("!4dss must be positive");
        return false;
    }
    // The integer division drops a last, incomplete arc edge: 95 records at 10 steps make 9 edges,
    // and the exporters that use this count leave the remaining 5 records out. Fewer records than
    // steps give 0 and the report below.
    edges = n / steps;
    if (edges < 1) {
        report_message("!nothing to output");
        return false;
    }
    return true;
}

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char can hold for letters outside ASCII.
bool ends_with_ignoring_case(const std::string& s, const char* end) {
    const size_t n = std::strlen(end);
    if (s.size() < n) return false;
    for (size_t k = 0; k < n; k++)
        if (std::tolower((unsigned char)s[s.size() - n + k]) != std::tolower((unsigned char)end[k]))
            return false;
    return true;
}

// ---- the wire frame of style 102

FILE* wireframe_file = nullptr;
// Kept from begin_wireframe_export on, because close_PostScript_line_segment_file reads the
// temporary file back by name and then deletes it.
std::string wireframe_name;

}  // namespace

// ---------------------------------------------------------------------------
// PostScript

void output_PostScript_4d_knot() {
    set_drawing_component(0);
    const Point& view = exports::ps_state.view_direction;
    const SpunSurface& s = spun_surface;
    for (int i = 0; i < s.count; i++) {
        const SpinSegment4ds& r = s.records[i];
        if (!r.visible) continue;
        // The corners are passed in the reverse direction, 0, 3, 2, 1. The flat normal is computed
        // from this order and given to all four corners; the record's own normal is not used.
        const Point corners[4] = {r.projected[0], r.projected[3], r.projected[2], r.projected[1]};
        Point n = unit(cross(sub(corners[1], corners[0]), sub(corners[3], corners[0])));
        // Turns the normal to the side of the view direction, whichever way round the quad was
        // built: with a view of (0, 0, 1), a normal of (0, 0, -1) becomes (0, 0, 1).
        if (dot(n, view) < 0) n = Point{-n.x, -n.y, -n.z};
        const Point normals[4] = {n, n, n, n};
        set_buffered_quad(corners, normals);
        record_postscript_quad();
    }
}

// May be called again while the file is open: it then returns true and further lines go to the
// same file. After a refusal or a failed open the file stays null, and the two functions below do
// nothing.
bool begin_wireframe_export() {
    if (wireframe_file) return true;
    if (secure_mode_refuses("writing a PostScript file")) return false;
    wireframe_file = open_temporary_file(wireframe_name, "w");
    return wireframe_file != nullptr;
}

// Writes two of the quad's four sides, the ones that meet at corner 1. The mean z of the two ends
// comes first on the line as the sort key, so ends at z = 1 and z = 3 give a depth of 2.
void write_wireframe_lines(const SpinSegment4ds& r) {
    if (!wireframe_file) return;
    const Point* p = r.projected;
    std::fprintf(wireframe_file, "%f   %f %f   %f %f\n", (p[0].z + p[1].z) / 2, p[0].x, p[0].y, p[1].x,
                 p[1].y);
    std::fprintf(wireframe_file, "%f   %f %f   %f %f\n", (p[2].z + p[1].z) / 2, p[2].x, p[2].y, p[1].x,
                 p[1].y);
}

void close_PostScript_line_segment_file() {
    if (!wireframe_file) return;
    std::fclose(wireframe_file);
    // Cleared at once, so that whatever happens below, the next begin_wireframe_export starts a
    // new file.
    wireframe_file = nullptr;
    print_output_text("Sorting ... ");
    struct Line {
        double depth;
        std::string text;
    };
    std::vector<Line> lines;
    {
        // The inner block closes the stream before the file is removed, since some systems refuse
        // to delete an open file.
        std::ifstream in(wireframe_name);
        std::string text;
        while (std::getline(in, text)) lines.push_back(Line{std::strtod(text.c_str(), nullptr), text});
    }
    std::remove(wireframe_name.c_str());
    // Ascending depth puts the lines with the greatest z last, and PostScript paints later marks
    // over earlier ones. Equal depths are ordered by their text, so the same set of lines gives
    // the same file whatever order they were written in.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.text < b.text;
    });
    FILE* f = nullptr;
    if (!open_whole_file("spun-knot.ps", "w", &f)) return;
    print_output_text("Done.\nCopying prologue files ... ");
    copy_text_file_to(core::resource_folder.c_str(), "ps/adjbbox.ps", f);
    copy_text_file_to(core::resource_folder.c_str(), "ps/spun-knot-wire-frame.pro", f);
    print_output_text("Done.\nCopying data file ... ");
    for (const Line& line : lines) {
        // the four coordinate texts after the depth, joined by single blanks
        char x1[64] = "", y1[64] = "", x2[64] = "", y2[64] = "";
        double depth = 0;
        // The coordinates are carried over as text, so they are not rounded a second time. Each
        // %63s leaves room for the closing null in its 64 bytes, and a line without all five
        // fields is dropped.
        if (std::sscanf(line.text.c_str(), "%lf %63s %63s %63s %63s", &depth, x1, y1, x2, y2) == 5)
            std::fprintf(f, "%s %s %s %s P\n", x1, y1, x2, y2);
    }
    print_output_text("Done.\n");
    std::fputs("\n\ngrestore\n\nshowpage\n\n", f);
    // Success is reported only after the checked close, because buffered data may fail to reach
    // the disk as late as that.
    if (close_file_checked(f)) print_output_text("Data written to file `spun-knot.ps'.\n");
}

// ---------------------------------------------------------------------------
// SDL and DXF

bool output_spun_knot_as_NURBS(const char* file, const char* patch, const char* shader) {
    if (secure_mode_refuses("writing an SDL file")) return false;
    if (!spun_surface_ready()) return false;
    int n = 0, edges = 0;
    if (!arc_edges(n, edges)) return false;
    // The extension is added to a given name without looking for one, so callers pass the bare
    // name; alias_movie_4dknots depends on this to know which file was written.
    const std::string name = file && *file ? std::string(file) + ".sdl" : "spun-knot.sdl";
    const SpunSurface& s = spun_surface;
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        Point* grid = nullptr;
        const int rows = edges + 1;
        if (!allocate_control_vertex_grid(rows, n, &grid, f)) {
            // The output is detached on each way out of the callback, because the file belongs to
            // write_file_whole and must not be reached through the export state afterwards.
            set_export_output(nullptr, 0);
            return 0;
        }
        // columns run around the spin, rows along the arc from pole to pole
        for (int m = 0; m < n; m++) {
            // Row r of column m is at r + m * rows. The first row takes corner 0 of the first edge
            // and each later row corner 1 of the next edge, so a point shared by two edges is
            // stored once. With 3 edges and 4 steps there are 4 rows, and record 6 (edge 1, step
            // 2) fills grid[2 + 8].
            grid[0 + (size_t)m * rows] = s.records[m].projected[0];
            for (int i = 0; i < edges; i++)
                grid[(i + 1) + (size_t)m * rows] = s.records[i * n + m].projected[1];
        }
        write_sdl_patch_header(patch, shader);
        write_sdl_patch_control_vertices(patch);
        set_export_output(nullptr, 0);
        return 1;
    });
    if (written) print_printf("Data written to file `%s'.\n", name.c_str());
    return written != 0;
}

// The first steps of the two DXF forms: false unless debugging is on.
static bool dxf_allowed() {
    report_message("!command no longer supported, turn debugging on to use this command");
    return prm::Debug != 0;
}

void output_spun_knot_as_dxf(const char* file, int option) {
    if (!dxf_allowed()) return;
    if (secure_mode_refuses("writing a DXF file")) return;
    if (!spun_surface_ready()) return;
    int n = 0, b = 0;
    if (!arc_edges(n, b)) return;
    const std::string name = file && *file ? std::string(file) + ".dxf" : "spun-knot.dxf";
    std::string header;
    {
        // The header is read completely before the output is begun, so a missing resource ends the
        // command without touching an existing file. Binary mode copies its bytes unchanged.
        const std::string path = core::resource_folder + "/SphereHeader.dxf";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            report_printf("!can't find file %s", path.c_str());
            return;
        }
        header.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    print_output_text(option ? "Using option.\n" : "Not using option.\n");
    const SpunSurface& s = spun_surface;
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        std::fwrite(header.data(), 1, header.size(), f);
        Point* grid = nullptr;
        // Without the option the mesh has one more ring, for the starting pole. The size asked for
        // here must match the points filled in below: with 4 steps and 3 edges, 4 * 4 = 16 points
        // without the option and 12 with it.
        if (!allocate_control_vertex_grid(n, option ? b : b + 1, &grid, f)) {
            set_export_output(nullptr, 0);
            return 0;
        }
        size_t at = 0;
        // The pole is a single point but the mesh needs a full ring, so it is repeated once for
        // each spin step.
        if (!option)
            for (int k = 0; k < n; k++) grid[at++] = s.records[0].projected[0];
        // The index i * b + j just counts from 0 to n * b - 1, so the points follow the order of
        // the records, ring after ring.
        for (int i = 0; i < n; i++)
            for (int j = 0; j < b; j++) grid[at++] = s.records[i * b + j].projected[1];
        const bool ok = write_dxf_control_vertex_mesh();
        set_export_output(nullptr, 0);
        return ok ? 1 : 0;
    });
    if (written) print_printf("Data written to file `%s'.\n", name.c_str());
}

void output_spun_knot_as_3dface_dxf(const char* file) {
    if (!dxf_allowed()) return;
    if (secure_mode_refuses("writing a DXF file")) return;
    const SpunSurface& s = spun_surface;
    if (s.count <= 0) {
        report_message("!nothing to output");
        return;
    }
    std::string name = file && *file ? file : "spface.dxf";
    // The test ignores case, so "a.DXF" is kept as it is while "a" becomes "a.dxf".
    if (!ends_with_ignoring_case(name, ".dxf")) name += ".dxf";
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        set_export_output(f, s.count);
        print_printf("number of faces is %d\n", s.count);
        // Group code 999 marks a DXF comment. The text ends with a bare group code 0, whose value
        // is supplied by whatever is written next.
        std::fprintf(
            f, "0\nSECTION\n2\nENTITIES\n999\nOriginal 4D surface from Plexorum. Creation date: %s\n0\n",
            format_utc_timestamp().c_str());
        for (int i = 0; i < s.count; i++) {
            const SpinSegment4ds& r = s.records[i];
            if (!r.visible) continue;
            const Point corners[4] = {r.projected[0], r.projected[1], r.projected[2], r.projected[3]};
            const Point normals[4] = {r.normal, r.normal, r.normal, r.normal};
            set_buffered_quad(corners, normals);
            // The number is the record's index and not a running count, so hidden records leave
            // gaps.
            prm::npoly = i;
            write_dxf_3dface();
        }
        // ENDSEC is the value for a group code 0 already written. With no visible record that is
        // the one ending the header; otherwise each face has to leave one behind it.
        std::fputs("ENDSEC\n0\nEOF\n", f);
        set_export_output(nullptr, 0);
        return 1;
    });
    if (written) print_printf("-\ndata written to file `%s'\n", name.c_str());
}

// ---------------------------------------------------------------------------
// Movies

bool is_movie_name(const char* name) {
    // These names become parts of file paths, so slashes are refused by the character test below
    // and ".." here, anywhere in the name. A null or empty name is refused too.
    if (!name || !*name || std::strstr(name, "..")) return false;
    for (const char* c = name; *c; c++)
        if (!std::isalnum((unsigned char)*c) && *c != '_' && *c != '-' && *c != '.') return false;
    return true;
}

// Besides printing, this fills in the names that are still empty, so it has to run before a movie
// uses them.
void print_spun_movie_setup() {
    if (movie_shader_name.empty()) movie_shader_name = "SpunKnotShader";
    if (movie_patch_name.empty()) movie_patch_name = "SpunKnot";
    if (movie_sdl_name.empty()) movie_sdl_name = "spun";
    print_output_text("ALIAS Spun Movie Setup: ");
    print_printf("%s  starting at frame %.3f, increment %.3f\n", movie_runner_4d ? "raytracer" : "renderer",
                 prm::frame, prm::fr_incr);
    print_printf("Shader: %s   Patch: %s   SDL file: %s\n", movie_shader_name.c_str(),
                 movie_patch_name.c_str(), movie_sdl_name.c_str());
}

namespace {

// A movie name from `asmsetup`: the old one stays for an empty or unsafe name; a long
// one keeps its first 24 characters.
void set_movie_name(std::string& slot, const char* value) {
    if (!*value) {
        report_message("!Must specify a string.");
        return;
    }
    if (!is_movie_name(value)) {
        report_printf("!bad name `%s': letters, digits, `_', `-' and `.' only", value);
        return;
    }
    std::string name = value;
    if (name.size() > 25) {
        report_message("!String too long, truncating.");
        // A shortened name needs no second check, as the start of an accepted name holds only
        // accepted characters.
        name.resize(24);
    }
    slot = name;
}

// Copies the text file FROM to the end of OUT; false when FROM cannot be read.
bool append_file(FILE* out, const std::string& from) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    char buffer[65536];
    // The last read normally fails for want of a full buffer but still delivers its bytes, hence
    // the test of gcount. A file of 70000 bytes is copied as 65536 and then 4464; the read after
    // that delivers nothing and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        if (std::fwrite(buffer, 1, (size_t)in.gcount(), out) != (size_t)in.gcount()) return false;
    return true;
}

// Splits the template "sdl/NAME" into the lines before its patch block (BEG) and after
// the block's closing ");" line (END). False after the opener's report.
bool split_sdl_template(const std::string& beg, const std::string& end) {
    FILE* in = nullptr;
    const std::string name = "sdl/" + movie_sdl_name;
    if (!open_regular_file_on_path(name.c_str(), "r", kTextFileSizeLimit, &in)) return false;
    FILE* b = nullptr;
    FILE* e = nullptr;
    if (!open_whole_file(beg.c_str(), "w", &b)) {
        std::fclose(in);
        return false;
    }
    if (!open_whole_file(end.c_str(), "w", &e)) {
        std::fclose(in);
        discard_whole_file(b);
        return false;
    }
    const std::string patch_line = "patch " + movie_patch_name;
    // The part only moves forward, so just the first matching block is dropped and a later one is
    // copied to the end file. If the template has no such block, all of it goes to the first file
    // and the second stays empty.
    enum { before, inside, after } part = before;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, in)) {
        line = buffer;
        if (part == before) {
            // Only the start of the line is compared, so whatever follows the patch name on it
            // does not matter. This line is itself dropped, since the exported patch brings its
            // own header.
            if (line.compare(0, patch_line.size(), patch_line) == 0)
                part = inside;
            else
                std::fputs(buffer, b);
        } else if (part == inside) {
            if (line.compare(0, 2, ");") == 0) part = after;
        } else {
            std::fputs(buffer, e);
        }
    }
    std::fclose(in);
    // The single & is deliberate in effect: && would skip the second close after a failure of the
    // first and leave that file open.
    const bool ok = close_file_checked(b) & close_file_checked(e);
    return ok;
}

}  // namespace

void alias_movie_4dknots(int frames, const double steps[3]) {
    // the movie writes and deletes files and starts the renderer
    if (secure_mode_refuses("starting a renderer")) return;
    if (frames < 1) {
        report_message("!Number of frames must be positive.");
        return;
    }
    if (spun_surface.kind != kSurfaceSpun) {
        report_message("!This command only works for spun knots.");
        return;
    }
    print_spun_movie_setup();
    const std::string base = movie_sdl_name;
    const std::string beg = base + ".temp.beg", end = base + ".temp.end", scene = "sdl/" + base + ".temp";
    if (!split_sdl_template(beg, end)) return;
    std::error_code ignored;
    // The error code overload does not throw. A folder that could not be made shows up later, when
    // the scene file fails to open.
    std::filesystem::create_directory("sdl", ignored);
    const char* runner = movie_runner_4d ? "raytracer" : "renderer";
    for (int k = 0; k < frames; k++) {
        for (int a = 0; a < 3; a++) {
            // Brings the angle into the range from 0 up to one turn, so -90 degrees becomes 270.
            // The next line sets to 0 a result rounded up to a full turn, and also a NaN, for
            // which the negated comparison is true.
            theta_4d[a] = floor_modulo(theta_4d[a], kTwoPi);
            if (!(theta_4d[a] < kTwoPi) || theta_4d[a] < 0) theta_4d[a] = 0;
            cpanel_theta[a] = theta_4d[a] / kDegree;
        }
        // spun_surface_ready looks only at the valid flag and the bead count, not at the angles,
        // so the turned surface has to be built here before the export below.
        build_spun_surface();
        if (core::graphics_on) {
            view_window_display();
            redraw_control_panel();
        }
        print_printf("\nFrame %.3f: 4D rotation (%.3f, %.3f, %.3f).\n", prm::frame, cpanel_theta[0],
                     cpanel_theta[1], cpanel_theta[2]);
        std::string scratch;
        make_temporary_file_name(scratch);
        // The exporter adds ".sdl" to the name it is given, so the patch is in this file and the
        // scratch name serves only as its base.
        const std::string patch_file = scratch + ".sdl";
        const bool patch_written =
            output_spun_knot_as_NURBS(scratch.c_str(), movie_patch_name.c_str(), movie_shader_name.c_str());
        std::remove(scratch.c_str());
        // Leaving by break, here and below, still reaches the removal of the temporary files after
        // the loop.
        if (!patch_written) break;
        FILE* out = nullptr;
        bool joined = false;
        if (open_whole_file(scene.c_str(), "w", &out)) {
            // The new patch goes exactly where the template's block was cut out. A failure in one
            // part skips the remaining ones, and the unfinished scene is discarded.
            joined = append_file(out, beg) && append_file(out, patch_file) && append_file(out, end);
            if (joined)
                joined = close_file_checked(out) != 0;
            else
                discard_whole_file(out);
        }
        std::remove(patch_file.c_str());
        if (!joined) break;
        char start[64], finish[64];
        // Start and end are the same frame, so each run renders a single picture: frame 12 gives
        // -s12.000000 and -e12.000000.
        std::snprintf(start, sizeof start, "-s%f", prm::frame);
        std::snprintf(finish, sizeof finish, "-e%f", prm::frame);
        const char* argv[] = {runner, start, finish, scene.c_str(), nullptr};
        print_printf("Executing: %s %s %s %s\n", runner, start, finish, scene.c_str());
        run_system_command(argv);
        // Frame and angles advance after the picture, so the first one shows the present position.
        // Ten frames from 1 with increment 1 render 1 to 10 and leave prm::frame at 11, where a
        // following movie carries on. The steps are in degrees, the angles in radians.
        prm::frame += prm::fr_incr;
        for (int a = 0; a < 3; a++) theta_4d[a] += steps[a] * kDegree;
    }
    std::remove(beg.c_str());
    std::remove(end.c_str());
    std::remove(scene.c_str());
}

// ---------------------------------------------------------------------------
// Commands

namespace {

COMMAND_HANDLER(spsdl_command) {
    const char* patch = args.count() >= 2 ? args.word(2) : "SpunKnot";
    const char* shader = args.count() >= 3 ? args.word(3) : "SpunKnotShader";
    // A null file name selects the exporter's default. The default patch and shader here are fixed
    // texts and do not follow the names set by `asmsetup`.
    output_spun_knot_as_NURBS(args.count() >= 1 ? args.word(1) : nullptr, patch, shader);
}

COMMAND_HANDLER(spdxf_command) {
    output_spun_knot_as_dxf(args.count() >= 1 ? args.word(1) : nullptr, args.integer(2));
}

COMMAND_HANDLER(spface_command) {
    output_spun_knot_as_3dface_dxf(args.count() >= 1 ? args.word(1) : nullptr);
}

enum class MovieSetting { run, frame, increment, shader, sdl, patch };
// Three spellings lead to the same increment setting.
constexpr OptionRow<MovieSetting> kMovieSettings[] = {{"run", MovieSetting::run},
                                                      {"frame", MovieSetting::frame},
                                                      {"increment", MovieSetting::increment},
                                                      {"frame-increment", MovieSetting::increment},
                                                      {"frame_increment", MovieSetting::increment},
                                                      {"shader", MovieSetting::shader},
                                                      {"sdl", MovieSetting::sdl},
                                                      {"patch", MovieSetting::patch}};
enum class Runner { renderer, raytracer };
constexpr OptionRow<Runner> kRunners[] = {{"renderer", Runner::renderer}, {"raytracer", Runner::raytracer}};

COMMAND_HANDLER(asmsetup_command) {
    if (args.count() >= 1) {
        const std::optional<MovieSetting> setting = args.option(1, kMovieSettings, "!Unknown option.");
        // An unknown word has already been reported by args.option and changes nothing; the setup
        // is printed in that case as well.
        if (setting) {
            switch (*setting) {
                case MovieSetting::run: {
                    const std::optional<Runner> runner = args.option(2, kRunners, "!Unknown option.");
                    // An unknown runner leaves the earlier choice in place.
                    if (runner) movie_runner_4d = *runner == Runner::raytracer ? 1 : 0;
                    break;
                }
                case MovieSetting::frame: prm::frame = args.real(2); break;
                case MovieSetting::increment: prm::fr_incr = args.real(2); break;
                case MovieSetting::shader: set_movie_name(movie_shader_name, args.word(2)); break;
                case MovieSetting::sdl: set_movie_name(movie_sdl_name, args.word(2)); break;
                case MovieSetting::patch: set_movie_name(movie_patch_name, args.word(2)); break;
            }
        }
    }
    print_spun_movie_setup();
}

COMMAND_HANDLER(asmovie_command) {
    // Words 2 to 4 are the turns per frame in degrees, one for each of the three angles; a step of
    // 0 keeps its angle still.
    const double steps[3] = {args.real(2), args.real(3), args.real(4)};
    alias_movie_4dknots(args.integer(1), steps);
}

}  // namespace

void register_fourd_exports_commands() {
    // These two assignments connect the exports to the spun surface, so registration has to come
    // before an export that uses either hook.
    exports::spun_surface_postscript_feeder = output_PostScript_4d_knot;
    exports::spin_plane_geometry = spin_plane_geometry_4d;
    register_command("spsdl", spsdl_command);
    register_command("spdxf", spdxf_command);
    register_command("spface", spface_command);
    register_command("asmsetup", asmsetup_command);
    register_command("asmovie", asmovie_command);
}
