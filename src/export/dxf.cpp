/*
 * Exports the tube surface as DXF by drawing an ordinary frame with a drawing-function set whose
 * end-of-quad hook writes to a file. A command picks the file name and the plain or broken set,
 * opens the file, stores the expected number of quads and has the frame drawn; the hook then turns
 * the four corners in the shared quad buffer into one entity per call. The entity writers take
 * their stream from export_file and advance npoly, which drives the progress display. Each entity
 * leaves a group code 0 open for whatever follows it, so the order of the pieces in the file
 * matters.
 */
#include "export/dxf.h"
#include "export/postscript_options.h"

#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"

using namespace exports;

namespace {

// Progress is printed every this many entities.
constexpr int kProgressStep = 102;
// Both forms of file end after their entities section.
constexpr const char* kEntitiesSectionStart = "  0\nSECTION\n  2\nENTITIES\n  0\n";
// There is no group code 0 in front of ENDSEC because the preceding text has already written it:
// the last entity, or the section start when no quad was drawn.
constexpr const char* kFileEnd = "ENDSEC\n  0\nEOF\n";

// The test uses the count before the increment, so the first quad reports at once, as 1, and the
// next report comes with quad 103.
void count_and_report_progress() {
    const int before = prm::npoly++;
    if (before % kProgressStep == 0) print_percentage(before + 1, export_item_total);
}

// The corner number is the second digit of the group codes: corner 2 goes out as 12, 22 and 32 for
// its x, y and z.
void write_corner_groups(int corner) {
    const Point& p = render::quad_corners[corner];
    std::fprintf(export_file, " 1%d\n%f\n 2%d\n%f\n 3%d\n%f\n", corner, p.x, corner, p.y, corner, p.z);
}

// Flag 32 in group 70 marks the vertex of a 3-D polyline. The trailing 0 code opens the next
// VERTEX or the SEQEND.
void write_polyline_vertex(const Point& p) {
    std::fprintf(export_file, "VERTEX\n  8\n0\n 10\n%f\n 20\n%f\n 30\n%f\n 70\n32\n  0\n", p.x, p.y, p.z);
}

// Without a hook installed the quad is written unchanged.
void apply_breakup() {
    if (render::quad_breakup_hook) render::quad_breakup_hook();
}

// The sets leave the polygon and line slots as they were.
void install_writer(PlainHook writer) {
    // By the end of a quad its corners are in the shared buffer, so the calls for the start, the
    // vertices and the normals have nothing to do.
    hook_begin_quads = no_plain_hook;
    hook_end_quads = writer;
    hook_vertex = no_point_hook;
    hook_normal = no_point_hook;
}

void install_polygon_dxf() { install_writer(write_dxf_polyline_quad); }
void install_broken_polygon_dxf() { install_writer(write_broken_dxf_polyline_quad); }
void install_3dface_dxf() { install_writer(write_dxf_3dface); }
void install_broken_3dface_dxf() { install_writer(write_broken_dxf_3dface); }

// Either the mode word or a broken set already in use is enough.
bool broken_surface_wanted(const char* mode) { return is_broken_style_word(mode) || render::broken_drawing; }

// Opens the file through the write path; null after the report.
FILE* open_dxf_file(const std::string& name) {
    // Checked before opening, so a refusal leaves an existing file untouched.
    if (secure_mode_refuses("writing a DXF file")) return nullptr;
    FILE* f = nullptr;
    if (!open_whole_file(name.c_str(), "w", &f)) return nullptr;
    return f;
}

// Missing words are passed as empty strings; it is the count of 0 that makes the writer fall back
// to "knot".
COMMAND_HANDLER(pgdxf_command) {
    write_dxf_polyline_surface(nargs >= 1 ? words[1] : "", nargs >= 2 ? words[2] : "", nargs);
}

COMMAND_HANDLER(pfdxf_command) {
    write_dxf_surface(nargs >= 1 ? words[1] : "", nargs >= 2 ? words[2] : "", nargs);
}

}  // namespace

// Outside an export there is no stream, and the quad is then neither written nor counted.
void write_dxf_3dface() {
    if (!export_file) return;
    std::fputs("3DFACE\n  8\n0\n", export_file);
    for (int corner = 0; corner < 4; corner++) write_corner_groups(corner);
    std::fputs("  0\n", export_file);
    count_and_report_progress();
}

void write_broken_dxf_3dface() {
    if (!export_file) return;
    // The breakup has to come first, since the writer reads the corners straight from the shared
    // buffer.
    apply_breakup();
    write_dxf_3dface();
}

void write_dxf_polyline_quad() {
    if (!export_file) return;
    count_and_report_progress();
    // Group 66 announces that vertices follow, and flag 8 in group 70 makes the polyline
    // three-dimensional. The closing flag is not set, which is why corner 0 is repeated after
    // corner 3.
    std::fputs("POLYLINE\n  8\n0\n 66\n1\n 70\n8\n  0\n", export_file);
    for (int corner = 0; corner < 4; corner++) write_polyline_vertex(render::quad_corners[corner]);
    write_polyline_vertex(render::quad_corners[0]);
    std::fputs("SEQEND\n  8\n0\n  0\n", export_file);
}

void write_broken_dxf_polyline_quad() {
    if (!export_file) return;
    apply_breakup();
    write_dxf_polyline_quad();
}

void write_dxf_surface(const char* path, const char* mode, int count) {
    std::string name = count > 0 && path ? path : "knot";
    if (!ends_with_ignoring_case(".dxf", name.c_str())) name += ".dxf";
    FILE* f = open_dxf_file(name);
    if (!f) return;
    // The twist is adjusted after the file has opened, so a refused or failed open leaves the
    // model alone.
    fix_twist_before_export(0);
    const char* set = "3dface-dxf";
    if (broken_surface_wanted(mode)) {
        print_output_text("Drawing as a broken surface.\n");
        set = "broken-3dface-dxf";
    }
    // One quad per segment around the tube and per curve step of each bead: 8 segments, 100 beads
    // and ncurve 4 announce 3200. The progress percentages are measured against this total, so it
    // must be set before the frame is drawn.
    export_item_total = prm::nsegments * model::bead_count * prm::ncurve;
    print_printf("Number of faces is %d.\n", export_item_total);
    std::fputs(kEntitiesSectionStart, f);
    export_frame(f, set);
    std::fputs(kFileEnd, f);
    std::fputs("\n", f);
    const int closed = close_file_checked(f);
    if (closed) print_printf("-\nData written to file `%s'.\n", name.c_str());
}

void write_dxf_polyline_surface(const char* name_word, const char* mode, int count) {
    std::string name = count > 0 && name_word ? name_word : "knot";
    // Unlike the 3DFACE export, this one does not look for an existing ending: "a.dxf" becomes
    // "a.dxf.dxf".
    name += ".dxf";
    FILE* f = open_dxf_file(name);
    if (!f) return;
    fix_twist_before_export(0);
    const char* set = "polygon-dxf";
    if (broken_surface_wanted(mode)) {
        print_output_text("Drawing as a broken surface.\n");
        set = "broken-polygon-dxf";
    }
    export_item_total = prm::nsegments * model::bead_count * prm::ncurve;
    print_printf(
        "*** NOTE: This outputs DXF polylines. Use `pfdxf' if you want 3DFACEes.\nNumber of polylines is "
        "%d.\n",
        export_item_total);
    // The opening of the file comes from a template here, so kEntitiesSectionStart is not written.
    copy_text_file_to(core::installation_folder.c_str(), "PolygonDXF", f);
    export_frame(f, set);
    std::fputs(kFileEnd, f);
    const int closed = close_file_checked(f);
    if (closed) print_printf("-\nData written to file `%s'.\n", name.c_str());
}

void register_dxf_commands() {
    struct Row {
        const char* name;
        void (*install)();
        int rank;
    };
    static const Row rows[] = {
        {"polygon-dxf", install_polygon_dxf, kSetRankPolygonDxf},
        {"broken-polygon-dxf", install_broken_polygon_dxf, kSetRankBrokenPolygonDxf},
        {"3dface-dxf", install_3dface_dxf, kSetRank3dfaceDxf},
        {"broken-3dface-dxf", install_broken_3dface_dxf, kSetRankBroken3dfaceDxf},
    };
    // The sets are entered under the same names that the two export functions pass to
    // export_frame; a renamed row has to be changed there too.
    for (const Row& row : rows)
        drawing_function_sets().enter(row.name, DrawingFunctionSet{row.install, true}, row.rank);
    register_command("pgdxf", pgdxf_command);
    register_command("pfdxf", pfdxf_command);
}
