/*
 * Writes the current link as a text mesh by running the tube mesh generator with callbacks that
 * store corners. Collection fills one shared vertex list, a contiguous block per component, plus a
 * record per component giving its offset, ring size and quad count. The writers then derive every
 * face index from those records by arithmetic, so vertices must stay in ring order and records in
 * component order. The command handler sets options that persist between exports, checks that
 * there is something to write, opens the files, and reports success only after they have closed
 * properly.
 */
#include "export/obj_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/text_out.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "physics/link_extent.h"
#include "render/tube_mesh.h"

using namespace exports;

namespace exports {
// 0, 1 or 2 for x, y or z; it indexes both the axis letter and the coordinate order when the file
// is written.
int export_up_axis = 2;
int export_materials = 0;
// Index into kUnitWords; 0 means the model's own coordinates are written unscaled and export_size
// is ignored.
int export_size_unit = 0;
double export_size = 0;
// Set only when materials are on, and then written as it stands on the mtllib line.
std::string export_mtl_path;

// Blocks follow component order, each holding the first ring and then one vertex per quad, so a
// full block has nseg + quad_count entries.
std::vector<Point> export_vertices;
std::vector<ExportComponentRecord> export_components;
}  // namespace exports

namespace {

// The position of a word is the value stored in export_size_unit, so the order matters and
// kUnitCount must match the length.
constexpr const char* kUnitWords[] = {"none", "m", "cm", "mm", "ft", "in"};
constexpr int kUnitCount = 6;

// ---------------------------------------------------------------------------
// Collection: the callbacks of the tube mesh generator

// The component being collected. Its block grows at the end of export_vertices from
// block_start: nseg places for the first ring, filled as it becomes known, then the
// second corners (the new ring's) as they come.
ExportComponentRecord* collecting = nullptr;
// An index rather than a pointer, so it stays valid when export_vertices reallocates while
// growing.
size_t block_start = 0;
// Equals nseg once the first ring is complete, whether the cap delivered it at once or the quads
// point by point.
int first_ring_points = 0;
bool have_cap_ring = false;
// Vertex number within the quad being emitted; -1 outside a quad.
int quad_vertex = -1;

// Called by the generator before a component's geometry. It reserves zeroed places for the first
// ring, because that ring's points arrive interleaved with the second ring's, which are appended
// behind them.
void collect_component(const Component& k, int section_points, int rings_per_bead, double twist) {
    collecting->nseg = section_points;
    collecting->ncur = rings_per_bead;
    collecting->twist = twist;
    collecting->quad_count = 0;
    block_start = export_vertices.size();
    export_vertices.resize(block_start + (size_t)std::max(section_points, 0));
    if (prm::verbose < 2) return;
    // The generator passes a reference, so the number is recovered from its position in the table;
    // the name is used only if that position is in range.
    const int index = (int)(&k - model::component_table);
    if (k.name[0] && index >= 0 && index < model::component_count)
        print_printf("component `%s' (%d)\n", k.name, section_points);
    else
        print_printf("component %d (%d)\n", index, section_points);
}

void collect_begin_quads() { quad_vertex = 0; }
// Vertices of other primitives are ignored until the next quad begins, which keeps them out of the
// ring order.
void collect_other_primitive() { quad_vertex = -1; }

// Keeps one new vertex per quad, corner 1. The other corners belong to rings or neighbours already
// stored or still to come, so each ring is stored once instead of four times.
void collect_vertex(const double* p) {
    if (quad_vertex < 0) return;
    // a closed tube's first ring is the previous-ring corner of its first band
    if (quad_vertex == 0 && !have_cap_ring && collecting->quad_count < collecting->nseg) {
        // quad_count is still the number of finished quads here, so quad s of the first band fills
        // place s; this relies on the band being emitted in section order.
        export_vertices[block_start + (size_t)collecting->quad_count] = Point{p[0], p[1], p[2]};
        first_ring_points++;
    }
    // the generator's quad is prev[s], ring[s], ring[s + 1], prev[s + 1]
    if (quad_vertex == 1) export_vertices.push_back(Point{p[0], p[1], p[2]});
    quad_vertex++;
}

void collect_end() {
    // Only a quad that received exactly four vertices counts, since quad_count later serves as the
    // index of the last ring.
    if (quad_vertex == 4) collecting->quad_count++;
    quad_vertex = -1;
}

void collect_normal(const double*) {}

// The start cap of an open tube: its triangulation and the first ring.
void collect_cap(const std::vector<int>& triangles, const Point* cap_points, int count) {
    // The triangulation is kept even if the ring below is refused. It holds indices within one
    // ring, which write_caps shifts to either end of the tube.
    collecting->cap_triangles = triangles;
    if (count != collecting->nseg) return;
    std::copy(cap_points, cap_points + count, export_vertices.begin() + (long)block_start);
    first_ring_points = count;
    have_cap_ring = true;
}

// ---------------------------------------------------------------------------
// Output: text gathered in a buffer (TextOut), numbers formatted without printf

void write_caps(TextOut& out, const ExportComponentRecord& k, int base) {
    const int o = k.vertex_offset, q = k.quad_count, n = k.nseg;
    // Both caps counter-clockwise seen from outside: the start cap on the first ring as
    // the generator turns it, the end cap on the last ring reversed.
    if (k.cap_triangles.empty()) {
        // Without a triangulation each cap is one polygon. With nseg 4, 8 quads, offset 0 and base
        // 1 the lines are "f 1 2 3 4" and "f 12 11 10 9".
        out.put('f');
        for (int i = 0; i < n; i++) out.put(' '), out.put_int((long long)o + base + i);
        out.put('\n');
        out.put('f');
        for (int j = n - 1; j >= 0; j--) out.put(' '), out.put_int((long long)o + base + q + j);
        out.put('\n');
        return;
    }
    const std::vector<int>& t = k.cap_triangles;
    for (size_t i = 0; i < t.size(); i++) {
        if (i % 3 == 0) out.put('f');
        // Reading the list backwards reverses each triangle's winding, and adding q moves it to
        // the last ring: triangle 0 1 2 with q 8 and base 1 becomes 11 10 9.
        out.put(' '), out.put_int((long long)t[t.size() - 1 - i] + o + q + base);
        if (i % 3 == 2 || i + 1 == t.size()) out.put('\n');
    }
    for (size_t i = 0; i < t.size(); i++) {
        if (i % 3 == 0) out.put('f');
        out.put(' '), out.put_int((long long)t[i] + o + base);
        if (i % 3 == 2 || i + 1 == t.size()) out.put('\n');
    }
}

// Rebuilds the quads from their running number alone. With n 4 and first 1, quad 7 is r 1, s 3, s1
// 0, giving 8 12 9 5. Sections wrap around the ring, but rings do not, so the last band of a
// closed tube uses its own final ring.
void write_faces(TextOut& out, const ExportComponentRecord& k, int base) {
    const int n = k.nseg;
    if (n <= 0) return;
    const long long first = (long long)k.vertex_offset + base, end = first + k.vertex_count;
    for (int q = 0; q < k.quad_count; q++) {
        const int r = q / n, s = q % n, s1 = (s + 1) % n;
        // counter-clockwise seen from outside, as the generator winds its quads
        const long long v[4] = {first + (long long)r * n + s, first + (long long)(r + 1) * n + s,
                                first + (long long)(r + 1) * n + s1, first + (long long)r * n + s1};
        // With a partial last band a corner can lie past the component's block, where the next
        // component's vertices start. For n 4 and 5 quads there are 9 vertices, and quad 4 would
        // need a tenth, so it is dropped.
        bool inside = true;
        for (long long i : v) inside = inside && i >= first && i < end;
        if (!inside) continue;
        out.put('f');
        for (long long i : v) out.put(' '), out.put_int(i);
        out.put('\n');
    }
}

void write_component_header(TextOut& out, const ExportComponentRecord& k) {
    out.put("# component nseg = ");
    out.put_int(k.nseg);
    out.put(", ncur = ");
    out.put_int(k.ncur);
    out.put(", twist = ");
    out.put_real(k.twist);
    out.put(", nbeads = ");
    out.put_int(k.bead_count);
    out.put(", closed = ");
    out.put_int(k.closed);
    out.put('\n');
}

// The model's diameter mapped to export_size, or 1 without sizing; 0 when sizing is
// asked for a link without extent (reported).
double export_scale() {
    if (export_size_unit == 0) return 1.0;
    // The negated test below also catches a NaN diameter. A diameter of 4 with export_size 10
    // gives 2.5; the unit itself does not enter the factor.
    const double d = 2 * link_extent_radius();
    if (!(d > 0)) {
        report_formatted("!bad size of %f, aborting export", d);
        return 0;
    }
    return export_size / d;
}

// Adds the suffix to the whole name without replacing another one, so "a.obj" gives the material
// file "a.obj.mtl".
std::string with_suffix(const char* path, const char* suffix) {
    std::string name = path;
    if (!ends_with_ignoring_case(suffix, path)) name += suffix;
    return name;
}

// the options of `export` before its file name, each a whole word
enum class ExportOption { size, xup, yup, zup, mat, nomat };
constexpr OptionRow<ExportOption> kExportOptions[] = {
    {"-size", ExportOption::size, OptionMatch::exact}, {"-xup", ExportOption::xup, OptionMatch::exact},
    {"-yup", ExportOption::yup, OptionMatch::exact},   {"-zup", ExportOption::zup, OptionMatch::exact},
    {"-mat", ExportOption::mat, OptionMatch::exact},   {"-nomat", ExportOption::nomat, OptionMatch::exact},
};

COMMAND_HANDLER(export_command) {
    int k = 1;
    // Options take effect as they are read and stay set for later exports, even if a later word
    // ends the command with an error.
    for (; k <= nargs && words[k][0] == '-'; k++) {
        const char* option = words[k];
        const std::optional<ExportOption> choice = match_option_row(option, kExportOptions);
        if (choice == ExportOption::size) {
            if (k == nargs) {
                report_message("!expecting a size value");
                return;
            }
            set_export_size(words[++k]);
        } else if (choice == ExportOption::xup) {
            export_up_axis = 0;
        } else if (choice == ExportOption::yup) {
            export_up_axis = 1;
        } else if (choice == ExportOption::zup) {
            export_up_axis = 2;
        } else if (choice == ExportOption::mat) {
            export_materials = 1;
        } else if (choice == ExportOption::nomat) {
            export_materials = 0;
        }
    }
    // Exactly one word must remain after the options; with no words at all k is 1 and nargs 0,
    // which also ends here.
    if (k != nargs) {
        print_output_text("Usage: export [options] FILENAME\n");
        return;
    }
    export_obj_file(words[k]);
}

COMMAND_HANDLER(slout_command) {}

}  // namespace

void collect_tube_meshes() {
    export_vertices.clear();
    export_components.clear();
    export_components.reserve((size_t)model::component_count);
    // Both slots for other primitives share one callback; the cap's data arrives through the
    // separate cap hook instead.
    set_tube_mesh_hooks(TubeMeshHooks{collect_component, collect_begin_quads, collect_other_primitive,
                                      collect_other_primitive, collect_end, collect_vertex, collect_normal});
    set_tube_cap_hook(collect_cap);
    size_t quads_expected = 0;
    for (int c = 0; c < model::component_count; c++)
        quads_expected +=
            (size_t)(model::component_table[c].last_bead - model::component_table[c].first_bead + 1);
    // Only an estimate to limit reallocation, taking 12 segments when nsegments is not positive; a
    // wrong guess costs time, not correctness.
    export_vertices.reserve(quads_expected * (size_t)(prm::nsegments > 0 ? prm::nsegments : 12) * 4 + 1024);
    int running = 0;
    for (int c = 0; c < model::component_count; c++) {
        const Component& comp = model::component_table[c];
        export_components.emplace_back();
        ExportComponentRecord& k = export_components.back();
        collecting = &k;
        // Set here as well as in collect_component, because a component the generator skips never
        // reaches that callback and the truncation below still needs its start.
        block_start = export_vertices.size();
        first_ring_points = 0;
        have_cap_ring = false;
        quad_vertex = -1;
        draw_component_tube_mesh(comp);
        k.name = comp.name[0] ? comp.name : "PXcomp" + std::to_string(c);
        k.closed = comp.closed ? 1 : 0;
        k.bead_count = comp.last_bead - comp.first_bead + 1;
        k.vertex_offset = running;
        // A complete first ring is the test for a usable block. Otherwise the block is cut off
        // again, so no zeroed placeholders are written and running stays equal to the list's size.
        if (k.nseg > 0 && first_ring_points == k.nseg) {
            k.vertex_count = (int)(export_vertices.size() - block_start);
        } else {
            // hidden, or a tube too short to give a ring: nothing to write
            export_vertices.resize(block_start);
            k.vertex_count = 0;
            k.quad_count = 0;
        }
        running += k.vertex_count;
        if (k.nseg <= 0) continue;  // skipped by the generator
        if (k.quad_count % k.nseg != 0)
            report_formatted("!quadKount of %d is not a multiple of nseg (%d)", k.quad_count, k.nseg);
        else if (prm::verbose > 1)
            print_printf("quadKount (%d) is a multiple of nseg (%d)\n", k.quad_count, k.nseg);
    }
    collecting = nullptr;
    set_tube_cap_hook(nullptr);
}

// Takes "none" or a number joined to its unit, such as "10cm". Both settings change only after
// every check has passed, so a rejected word leaves the previous size in force.
void set_export_size(const char* word) {
    if (std::strcmp(word, "none") == 0) {
        export_size_unit = 0;
        print_output_text("not sizing at export\n");
        return;
    }
    const size_t number_length = std::strspn(word, "0123456789.");
    if (word[number_length] == '\0') {
        report_message("!need to specify length unit: m cm mm ft in");
        return;
    }
    const char* unit = word + number_length;
    int code = -1;
    // Starts at 1 so that "none" is not accepted as a unit after a number.
    for (int i = 1; i < kUnitCount; i++)
        if (std::strcmp(unit, kUnitWords[i]) == 0) code = i;
    if (code < 0) {
        report_formatted("!invalid unit `%s', use one of: m cm mm ft in", unit);
        return;
    }
    const std::string number(word, number_length);
    char* end = nullptr;
    const double size = std::strtod(number.c_str(), &end);
    // strspn admits several dots, so "1.2.3cm" is caught here because strtod stops before the
    // second one; "cm" alone and "0cm" fail too.
    if (number.empty() || end != number.c_str() + number.size() || !(size > 0)) {
        report_formatted("!a size needs a positive number before its unit, as in 10%s", unit);
        return;
    }
    export_size_unit = code;
    export_size = size;
    print_printf("exporting at size %f %s (%d)\n", export_size, unit, code);
}

// Returns false before writing a byte if there is no component, no valid axis or no usable scale.
// With scenery_flavour the file starts its vertices with a count, has no v, g or usemtl words, and
// numbers from 0.
bool write_obj_with_materials(FILE* file, int scenery_flavour, FILE* mtl) {
    if (model::component_count <= 0) {
        print_output_text("nothing to export\n");
        return false;
    }
    if (export_up_axis < 0 || export_up_axis > 2) {
        report_message("!this cannot happen");
        return false;
    }
    const double scale = export_scale();
    if (scale == 0) return false;
    collect_tube_meshes();

    // OBJ counts vertices from 1 across the whole file, not per group, which is why each record
    // carries a running offset.
    const int base = scenery_flavour ? 0 : 1;
    TextOut out(file);
    out.put("# ");
    out.put(model::knot_name && model::knot_name[0] ? model::knot_name : "knot");
    out.put("\n# up direction is ");
    out.put("xyz"[export_up_axis]);
    out.put('\n');
    if (export_materials && !scenery_flavour) {
        out.put("mtllib ");
        out.put(export_mtl_path);
        out.put('\n');
    }
    if (scenery_flavour) {
        out.put_int((long long)export_vertices.size());
        out.put('\n');
    }
    // coordinate order of each up axis: x up z x y, y up y z x, z up x y z
    static const int order[3][3] = {{2, 0, 1}, {1, 2, 0}, {0, 1, 2}};
    // Every row is a cyclic shift, which is a rotation, so faces keep their outward winding. With
    // x up the point 1 2 3 is written as 3 1 2.
    const int* axes = order[export_up_axis];
    for (const Point& p : export_vertices) {
        const double xyz[3] = {p.x * scale, p.y * scale, p.z * scale};
        if (!scenery_flavour) out.put("v ");
        out.put_real(xyz[axes[0]]);
        out.put(' ');
        out.put_real(xyz[axes[1]]);
        out.put(' ');
        out.put_real(xyz[axes[2]]);
        out.put('\n');
    }
    for (size_t i = 0; i < export_components.size(); i++) {
        // There is a record for every component, even an empty one, so i also indexes
        // component_table and the usemtl and newmtl numbers agree.
        const ExportComponentRecord& k = export_components[i];
        write_component_header(out, k);
        if (!scenery_flavour) {
            out.put("g ");
            out.put(k.name);
            out.put('\n');
            if (export_materials) {
                out.put("usemtl mat");
                out.put_int((long long)i);
                out.put('\n');
                if (mtl) {
                    const double* rgb = model::component_table[i].rgb;
                    std::fprintf(mtl, "newmtl mat%d\nKd %f %f %f\nKs 0.3 0.3 0.3\nNs 11.0\n\n", (int)i,
                                 rgb[0], rgb[1], rgb[2]);
                }
            }
        }
        // A closed tube has no ends to cover, and an empty one has no rings for the caps to refer
        // to.
        if (!k.closed && k.vertex_count > 0) write_caps(out, k, base);
        write_faces(out, k, base);
    }
    return true;
}

void export_obj_file(const char* path) {
    const int saved_silent = prm::silent;
    prm::silent = 0;
    // Restores the setting on every return path below, including the early ones.
    struct RestoreSilent {
        int value;
        ~RestoreSilent() { prm::silent = value; }
    } restore{saved_silent};

    // nothing is opened for a link that would give an empty or unusable file
    if (model::component_count <= 0) {
        print_output_text("nothing to export\n");
        return;
    }
    if (export_scale() == 0) return;
    if (secure_mode_refuses("exporting OBJ files")) return;

    const std::string obj_name = with_suffix(path, ".obj");
    FILE* mtl = nullptr;
    if (export_materials) {
        export_mtl_path = with_suffix(path, ".mtl");
        if (!open_whole_file(export_mtl_path.c_str(), "w", &mtl, true)) {
            report_formatted("!can't open file `%s' for write\n", export_mtl_path.c_str());
            return;
        }
    }
    FILE* obj = nullptr;
    if (!open_whole_file(obj_name.c_str(), "w", &obj, true)) {
        report_formatted("!can't open file `%s' for write\n", obj_name.c_str());
        // The material file was opened first, so it is given up when its OBJ cannot be opened.
        discard_whole_file(mtl);
        return;
    }
    write_obj_with_materials(obj, 0, mtl);
    // The OBJ is closed first, and the material file is kept only if that succeeds; the success
    // message needs both.
    bool closed = close_file_checked(obj);
    if (!closed) discard_whole_file(mtl);
    if (closed && mtl) closed = close_file_checked(mtl);
    if (!closed) return;
    print_printf("OBJ exported to file `%s'\n", obj_name.c_str());
    execute_command_string("echo -f");
}

void register_obj_export_commands() {
    register_command("export", export_command);
    register_command("slout", slout_command);
}
