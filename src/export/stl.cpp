/*
 * Writes the smooth tubes of a closed link as an STL file in text, binary or coloured binary form.
 * write_stl_file checks the request, places the origin, writes the header and has export_frame
 * draw the picture through the "StL" hooks. For each quad write_stl_quad shifts and scales the
 * corners and passes two triangles to write_facet, which writes them, widens the extent and counts
 * them. That count is then compared with the one computed in advance. Flavour, ordering, scale and
 * margin are globals that keep their values from one command to the next.
 */
#include "export/stl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/surface_export.h"
#include "model/bead_store.h"
#include "physics/geometry.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

using namespace exports;

namespace exports {
int stl_flavour = kStlAscii;
int stl_ordering = kStlCounterClockwise;
double stl_scale = 1.0;
double stl_margin = 0.5;
int stl_show_bounds = 0;

// Subtracted from each corner before scaling; write_stl_file computes it anew for every file.
Point stl_origin{0, 0, 0};
// Both bounds start beyond the opposite extreme, so the first vertex replaces them.
Point stl_min{1e8, 1e8, 1e8};
Point stl_max{-1e8, -1e8, -1e8};
int stl_facets = 0;
}  // namespace exports

namespace {

constexpr const char* kProductAddress = "https://plexorum.org";

// Stores the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01.
void put_le32(unsigned char* out, uint32_t v) {
    out[0] = (unsigned char)(v & 0xFF);
    out[1] = (unsigned char)((v >> 8) & 0xFF);
    out[2] = (unsigned char)((v >> 16) & 0xFF);
    out[3] = (unsigned char)((v >> 24) & 0xFF);
}

void put_float_le(unsigned char* out, double value) {
    const float f = (float)value;
    uint32_t bits;
    // Copying the bytes reads the float's bit pattern without breaking the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    put_le32(out, bits);
}

void put_point_le(unsigned char* out, const Point& p) {
    put_float_le(out, p.x);
    put_float_le(out + 4, p.y);
    put_float_le(out + 8, p.z);
}

void widen_range(const Point& p) {
    stl_min.x = std::min(stl_min.x, p.x), stl_max.x = std::max(stl_max.x, p.x);
    stl_min.y = std::min(stl_min.y, p.y), stl_max.y = std::max(stl_max.y, p.y);
    stl_min.z = std::min(stl_min.z, p.z), stl_max.z = std::max(stl_max.z, p.z);
}

// Gives the two spare bytes of a binary facet: 0 outside the colour flavour, otherwise the colour
// of the component being drawn. An index outside the component table gives 0x8000, the mark bit
// with all channels at 0.
uint16_t current_attribute() {
    if (stl_flavour != kStlColour) return 0;
    if (render::drawing_component < 0 || render::drawing_component >= model::component_count) return 0x8000;
    const double* rgb = model::component_table[render::drawing_component].rgb;
    return stl_colour_attribute(rgb[0], rgb[1], rgb[2]);
}

// One facet whose corners (a, b, c) turn counter-clockwise about the outward normal.
void write_facet(const Point& a, const Point& b, const Point& c) {
    Point ab, ac, n;
    point_subtract(ab, b, a);
    point_subtract(ac, c, a);
    point_cross(n, ab, ac);
    const double length = point_length(n);
    // A facet without area keeps a zero normal and is still written, so the facet count stays in
    // step with the header.
    if (length > 0) n.x /= length, n.y /= length, n.z /= length;
    // Only the order of the written corners changes with the option. The normal was computed from
    // a, b, c beforehand and points outward for both orderings.
    const Point& second = stl_ordering == kStlClockwise ? c : b;
    const Point& third = stl_ordering == kStlClockwise ? b : c;
    if (stl_flavour == kStlAscii) {
        std::fprintf(export_file, "facet normal %f %f %f\nouter loop\n", n.x, n.y, n.z);
        for (const Point* p : {&a, &second, &third})
            std::fprintf(export_file, "vertex %f %f %f\n", p->x, p->y, p->z);
        std::fputs("endloop\nendfacet\n", export_file);
    } else {
        unsigned char record[kStlFacetRecordSize];
        encode_stl_facet(record, n, a, second, third, current_attribute());
        std::fwrite(record, 1, sizeof record, export_file);
    }
    // The corners arrive already shifted and scaled, so the extent is in file coordinates.
    widen_range(a);
    widen_range(b);
    widen_range(c);
    stl_facets++;
}

bool has_open_component() {
    for (int c = 0; c < model::component_count; c++)
        if (!model::component_table[c].closed) return true;
    return false;
}

// Only the end-of-quad hook does any work; write_stl_quad takes corners and normals from the
// shared quad buffers, so the per-vertex hooks can be empty.
void install_stl_set() {
    hook_begin_quads = no_plain_hook;
    hook_end_quads = write_stl_quad;
    hook_vertex = no_point_hook;
    hook_normal = no_point_hook;
}

void set_ordering(const char* value) {
    // The tests run in this order, so a word that fits both, such as a lone c, selects clockwise.
    if (is_abbreviation_ignoring_case(value, "cw"))
        stl_ordering = kStlClockwise;
    else if (is_abbreviation_ignoring_case(value, "ccw"))
        stl_ordering = kStlCounterClockwise;
    else {
        report_message("!Unknown option, choose from CW or CCW.");
        return;
    }
    print_printf("Vertex ordering set to %sCW as seen from outside.\n",
                 stl_ordering == kStlCounterClockwise ? "C" : "");
}

void set_flavour(const char* value) {
    static const struct {
        const char* word;
        int flavour;
        const char* shown;
    } flavours[] = {
        {"ascii", kStlAscii, "ASCII"},
        {"binary", kStlBinary, "binary"},
        {"colour", kStlColour, "colour"},
        {"color", kStlColour, "colour"},
    };
    // The first fitting row wins. Both spellings of colour lead to the same flavour, so a shared
    // abbreviation does no harm.
    for (const auto& f : flavours) {
        if (!is_abbreviation_ignoring_case(value, f.word)) continue;
        stl_flavour = f.flavour;
        print_printf("StL flavour set to %s.\n", f.shown);
        return;
    }
    report_message("!unknown option, choose from ascii, binary, or colour");
}

enum class StlWord { ordering, flavour };
constexpr OptionRow<StlWord> kStlWords[] = {
    {"ordering", StlWord::ordering}, {"flavour", StlWord::flavour}, {"flavor", StlWord::flavour}};

// `stlout` ordering WORD | flavour WORD | [FILE [SCALE [MARGIN]]]
COMMAND_HANDLER(stlout_command) {
    // The option words count only with exactly two arguments: `stlout ordering cw` sets the
    // ordering, while `stlout ordering` alone writes a file of that name.
    const std::optional<StlWord> option = nargs == 2 ? args.option(1, kStlWords) : std::nullopt;
    if (option == StlWord::ordering) {
        set_ordering(args.word(2));
        return;
    }
    if (option == StlWord::flavour) {
        set_flavour(args.word(2));
        return;
    }
    write_stl_file(args.word(1), nargs >= 2 ? std::optional<double>(args.real(2)) : std::nullopt,
                   nargs >= 3 ? std::optional<double>(args.real(3)) : std::nullopt);
}

}  // namespace

void reset_stl_options() {
    stl_flavour = kStlAscii;
    stl_ordering = kStlCounterClockwise;
    stl_scale = 1.0;
    stl_margin = 0.5;
    stl_show_bounds = 0;
}

std::string stl_header_bytes(const std::string& text) {
    std::string header(kStlHeaderSize, '\n');
    // The last byte is a form feed unless the text is long enough to overwrite it.
    header[kStlHeaderSize - 1] = '\x0c';
    // the text's own terminating NUL is part of it, and becomes a newline too
    std::string full = text;
    full.push_back('\0');
    // Longer text is cut at the header size, since the facet count must follow at a fixed offset.
    const size_t n = std::min(full.size(), (size_t)kStlHeaderSize);
    for (size_t i = 0; i < n; i++) header[i] = full[i] == '\r' || full[i] == '\0' ? '\n' : full[i];
    return header;
}

uint16_t stl_colour_attribute(double red, double green, double blue) {
    // Maps 0 to 1 onto 0 to 31 and clamps the rest. Red 1, green 0.2, blue 0 give 31, 6 and 0, and
    // the attribute 0xFCC0.
    auto channel = [](double v) { return (uint16_t)std::clamp(round_to_int(v * 31), 0, 31); };
    return (uint16_t)(0x8000 | channel(red) << 10 | channel(green) << 5 | channel(blue));
}

// Lays out twelve 4-byte floats, the normal and then three corners, followed by the attribute with
// its low byte first. That fills bytes 0 to 49, so the record size has to be 50.
void encode_stl_facet(unsigned char out[kStlFacetRecordSize], const Point& normal, const Point& a,
                      const Point& b, const Point& c, uint16_t attribute) {
    put_point_le(out, normal);
    put_point_le(out + 12, a);
    put_point_le(out + 24, b);
    put_point_le(out + 36, c);
    out[48] = (unsigned char)(attribute & 0xFF);
    out[49] = (unsigned char)(attribute >> 8);
}

void write_stl_quad() {
    if (!export_file) return;
    Point p[4];
    for (int i = 0; i < 4; i++) {
        point_subtract(p[i], render::quad_corners[i], stl_origin);
        point_scale(p[i], p[i], stl_scale);
    }
    // Both facets turn the way the quad turns when that is counter-clockwise about
    // the corner normals (which point out of the tube), and the other way otherwise;
    // the quad's own turning is that of its diagonals' cross product.
    Point d1, d2, turn;
    // For corners (0,0), (1,0), (1,1), (0,1) the diagonals are (1,1) and (-1,1), and their cross
    // product has z = 2: counter-clockwise seen from +z.
    point_subtract(d1, p[2], p[0]);
    point_subtract(d2, p[3], p[1]);
    point_cross(turn, d1, d2);
    Point out{0, 0, 0};
    for (const Point& n : render::quad_normals) point_add(out, out, n);
    if (point_dot(turn, out) >= 0) {
        // Both branches split the quad along the diagonal from p[0] to p[2], so the two facets
        // share that edge in opposite directions.
        write_facet(p[0], p[1], p[2]);
        write_facet(p[2], p[3], p[0]);
    } else {
        write_facet(p[0], p[2], p[1]);
        write_facet(p[2], p[0], p[3]);
    }
}

void write_stl_file(const char* file_word, std::optional<double> scale, std::optional<double> margin) {
    if (model::component_count <= 0) {
        report_message("!nothing to output");
        return;
    }
    if (render::knot_drawing_mode != kDrawSmoothTubes) {
        report_message("!only works for smooth tubes drawing mode");
        return;
    }
    if (has_open_component()) {
        report_message("!open ended components not supported yet");
        return;
    }
    char name[kWordSlotSize + 8];
    std::snprintf(name, sizeof name, "%s", file_word && *file_word ? file_word : "knot");
    append_suffix_unless_present(".stl", name);
    // the scale is checked before any file is touched
    if (scale && !(*scale > 0)) {
        report_message("!Scale must be positive.");
        return;
    }
    if (secure_mode_refuses("writing an STL file")) return;
    FILE* f = nullptr;
    // Binary flavours need "wb", because text mode may translate newline bytes inside the records.
    // Scale and margin are stored only after this succeeds, so a failed open leaves the old
    // settings.
    if (!open_whole_file(name, stl_flavour == kStlAscii ? "w" : "wb", &f)) return;
    if (scale) stl_scale = *scale;
    if (margin) stl_margin = *margin;

    stl_min = Point{1e8, 1e8, 1e8};
    stl_max = Point{-1e8, -1e8, -1e8};
    Point box_max, box_min;
    compute_link_bounding_box(box_max, box_min);
    // Moves the origin below the box by the tube radius plus the margin. With box_min.x = -3,
    // cyl_rad 0.2 and margin 0.5 the origin is at x = -3.7, and a vertex at -3.2 is written as 0.5
    // times the scale.
    const double shift = prm::cyl_rad + stl_margin;
    stl_origin = Point{box_min.x - shift, box_min.y - shift, box_min.z - shift};
    print_printf("Vertex_StL = %f * [Vertex_PX - (%f, %f, %f)], using margin of %f PX units.\n", stl_scale,
                 stl_origin.x, stl_origin.y, stl_origin.z, stl_margin);

    fix_twist_before_export(1);
    stl_facets = 0;
    // Two facets for each quad, with nsegments quads around the tube and ncurve steps per bead: 8
    // segments, 6 steps and 10 beads give 960. The binary header needs this number before anything
    // is drawn. It counts one edge per bead, which holds for closed components only.
    const int expected = prm::nsegments * prm::ncurve * model::bead_count * 2;
    if (stl_flavour == kStlAscii) {
        std::fprintf(f, "solid %s\n", name);
    } else {
        // The text does not begin with "solid", the word that opens an ASCII file and that readers
        // use to tell the two forms apart.
        const std::string header = stl_header_bytes(std::string("Created by Plexorum (") + kProductAddress +
                                                    ") " + format_utc_timestamp() + "\n");
        std::fwrite(header.data(), 1, header.size(), f);
        unsigned char count[4];
        put_le32(count, (uint32_t)expected);
        std::fwrite(count, 1, sizeof count, f);
    }
    // The name must match the one entered in register_stl_commands, since it selects the hooks
    // that write the facets.
    export_frame(f, "StL");
    if (stl_flavour == kStlAscii) std::fputs("endsolid\n", f);
    if (stl_facets != expected) {
        report_formatted("!Warning: error in number of facets (expected %d, output %d).", expected,
                         stl_facets);
        // the binary count must say how many records follow
        if (stl_flavour != kStlAscii && std::fseek(f, kStlHeaderSize, SEEK_SET) == 0) {
            unsigned char count[4];
            put_le32(count, (uint32_t)stl_facets);
            std::fwrite(count, 1, sizeof count, f);
        }
    }
    // Buffered data may fail to reach the disk only at this point, so success is reported after
    // the close has been checked.
    if (!close_file_checked(f)) return;
    print_printf("Model extent: %f < x < %f, %f < y < %f, %f < z < %f.\nVertices ordered ", stl_min.x,
                 stl_max.x, stl_min.y, stl_max.y, stl_min.z, stl_max.z);
    print_printf("%sCW as seen from outside. %s StL data (%d facets) written to file `%s'.\n",
                 stl_ordering == kStlCounterClockwise ? "C" : "",
                 stl_flavour == kStlAscii    ? "ASCII"
                 : stl_flavour == kStlBinary ? "Binary"
                                             : "Colour",
                 stl_facets, name);
    if (stl_min.x <= 0 || stl_min.y <= 0 || stl_min.z <= 0)
        print_output_text("Non-positive vertex coordinates, you should increase the value of the margin.\n");
}

void register_stl_commands() {
    drawing_function_sets().enter("StL", DrawingFunctionSet{install_stl_set, true}, kSetRankStl);
    register_command("stlout", stlout_command);
}
