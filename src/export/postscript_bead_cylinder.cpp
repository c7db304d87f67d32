// The bead-and-cylinder picture: with the cylinder or bead drawing layer on, every bead
// becomes a disc call and every edge a row of short cylinder pieces, depth-sorted with
// the writer's fragments and written one procedure call per line. The look of beads and
// cylinders comes from a prolog of the home folder (ps/balls-n-sticks.ps, or the
// per-component template ps/beads-n-cyls.ps with ccmode 4).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/eps_document.h"
#include "export/postscript_options.h"
#include "export/postscript_writer.h"
#include "model/bead_store.h"
#include "model/graph_store.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/view.h"

using namespace exports;

namespace {

// More pieces than this (a tiny subdivision limit) are refused before any file is made.
constexpr double kMaxCylinderPieces = 20e6;

// A bead in page points with its depth key.
struct PagePoint {
    double x = 0, y = 0, depth = 0;
};

std::vector<PagePoint> page_beads;
long cylinder_pieces = 0;

bool cylinders_only() { return render::knot_drawing_mode == kDrawPlainCylinders; }
bool beads_only() { return render::knot_drawing_mode == kDrawBeads; }

// Whether beads i < k are joined in graph mode: the packed pair table (entries (0, 1),
// (0, 2), ..., (1, 2), ...) or the adjacency lists (ten entries per bead, 0xffff empty).
bool graph_edge(int i, int k) {
    if (model::graph_representation == 2) {
        for (uint16_t entry : graph_list_of(i))
            if (entry == k) return true;  // kind 0 only
        return false;
    }
    return graph_matrix_edge(i, k);
}

void add_fragment(int kind, int component, double depth, const PagePoint& a, const PagePoint* b) {
    PostscriptWriterState& s = ps_state;
    if (s.pass == 0) {
        s.capacity++;
        return;
    }
    if (s.index >= s.capacity) {
        s.index++;
        return;
    }
    PostscriptFragment& f = s.fragments[s.index++];
    f.depth = depth;
    f.piece_kind = kind;
    f.component = component;
    f.x[0] = a.x, f.y[0] = a.y;
    if (b) f.x[1] = b->x, f.y[1] = b->y;
}

// Splits start-end at its midpoint until a piece is shorter than the subdivision
// limit; the first piece (at the start) is of kind 0, the others of kind 1.
void record_cylinder_pieces(bool first, int component, double length, const PagePoint& start,
                            const PagePoint& end) {
    if (length >= prm::pssdl) {
        const PagePoint mid{(start.x + end.x) / 2, (start.y + end.y) / 2, (start.depth + end.depth) / 2};
        record_cylinder_pieces(first, component, length / 2, start, mid);
        record_cylinder_pieces(false, component, length / 2, mid, end);
        return;
    }
    add_fragment(first ? 0 : 1, component, (start.depth + end.depth) / 2, start, &end);
    if (ps_state.pass == 1) cylinder_pieces++;
}

// How far the far end of a cylinder is pulled back under its bead; with the cylinders
// alone there is no bead to hide the end, and the cylinders meet.
double far_end_pullback() { return cylinders_only() ? 0.0 : 0.8 * prm::bradius; }

// The model length of a cylinder after the far end is pulled back; not positive when
// the beads overlap (such an edge is hidden by them and not drawn).
double cylinder_length(int u, int v) {
    return point_distance(model::bead_positions[u], model::bead_positions[v]) - far_end_pullback();
}

void record_cylinder(int u, int v, int component) {
    const double full = point_distance(model::bead_positions[u], model::bead_positions[v]);
    const double length = full - far_end_pullback();
    if (full == 0 || !(length > 0)) return;
    const bool u_near = page_beads[u].depth > page_beads[v].depth;
    const PagePoint& near = page_beads[u_near ? u : v];
    PagePoint far = page_beads[u_near ? v : u];
    far.depth -= 1e-5;
    const double t = length / full;
    far.x = near.x + (far.x - near.x) * t;
    far.y = near.y + (far.y - near.y) * t;
    record_cylinder_pieces(true, component, length, far, near);
}

// Calls fn(u, v, component) for every cylinder of the picture.
template <typename Fn>
void for_each_cylinder(Fn fn) {
    if (core::graph_mode) {
        for (int i = 0; i < model::bead_count; i++)
            for (int k = i + 1; k < model::bead_count; k++)
                if (graph_edge(i, k)) fn(i, k, 0);
        return;
    }
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int last = k.closed ? k.last_bead : k.last_bead - 1;
        for (int b = k.first_bead; b <= last; b++) fn(b, model::bead_next[b], c);
    }
}

// The number of pieces the picture will have, computed without recording.
double estimated_piece_count() {
    double count = 0;
    if (!cylinders_only()) count += model::bead_count;
    if (beads_only()) return count;
    const double limit = prm::pssdl;
    for_each_cylinder([&](int u, int v, int) {
        double length = cylinder_length(u, v);
        if (!(length > 0) || point_distance(model::bead_positions[u], model::bead_positions[v]) == 0) return;
        double pieces = 1;
        while (length >= limit && pieces <= kMaxCylinderPieces) length /= 2, pieces *= 2;
        count += pieces;
    });
    return count;
}

void generate_bead_cylinder_fragments() {
    const bool filling = ps_state.pass == 1;
    if (!cylinders_only()) {
        if (filling) print_output_text("Writing raw beads ... ");
        if (core::graph_mode) {
            for (int b = 0; b < model::bead_count; b++)
                add_fragment(2, 0, page_beads[b].depth, page_beads[b], nullptr);
        } else {
            for (int c = 0; c < model::component_count; c++)
                for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead;
                     b++)
                    add_fragment(2, c, page_beads[b].depth, page_beads[b], nullptr);
        }
    }
    if (beads_only()) return;
    if (filling) print_output_text("Done!\nWriting raw cylinders ... ");
    for_each_cylinder([](int u, int v, int c) { record_cylinder(u, v, c); });
}

// Replaces every occurrence of `from` in text with `to`.
void replace_all(std::string& text, const char* from, const std::string& to) {
    const size_t n = std::strlen(from);
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, n, to);
}

// The procedures bd, cc and uc of every component; false after a report when the
// prolog is missing.
bool write_bead_cylinder_procedures(FILE* f) {
    if (prm::ccmode == 4) {
        std::string templ;
        const std::string path = core::resource_folder + "/ps/beads-n-cyls.ps";
        FILE* in = std::fopen(path.c_str(), "r");
        if (!in) {
            report_formatted("!can't find file %s", "ps/beads-n-cyls.ps");
        } else {
            char buffer[4096];
            size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) templ.append(buffer, got);
            std::fclose(in);
        }
        const int count = model::component_count;
        for (int j = 0; j < count; j++) {
            std::string copy = templ;
            const double* rgb = model::component_table[j].rgb;
            char colour[128];
            std::snprintf(colour, sizeof colour, "%f %f %f setrgbcolor\n", rgb[0], rgb[1], rgb[2]);
            replace_all(copy, "BLACK", "0 0 0 setrgbcolor\n");
            replace_all(copy, "WHITE", colour);
            replace_all(copy, "COMP", std::to_string(j));
            std::fprintf(f, "\n%s\n", copy.c_str());
        }
        return in != nullptr;
    }
    const bool ok = copy_postscript_prolog(f, "ps/balls-n-sticks.ps");
    if (!cylinders_only()) {
        std::fprintf(f,
                     "%% The following are provided for convenience      if you want to\n%% customize the "
                     "appearance of different beads.\n\n");
        if (core::graph_mode) std::fprintf(f, "/bd0 {bd} def\n");
        for (int j = 0; j < model::component_count; j++) {
            std::fprintf(f, "/bd%d {bd} def\n", j);
            std::fprintf(f, "/cc%d {cc} def\n", j);
            std::fprintf(f, "/uc%d {uc} def\n", j);
        }
    } else {
        // The cylinder layer alone has no bead definitions, but its pieces still call
        // the per-component cylinder procedures.
        for (int j = 0; j < model::component_count; j++)
            std::fprintf(f, "/cc%d {cc} def\n/uc%d {uc} def\n", j, j);
        if (core::graph_mode && model::component_count == 0)
            std::fprintf(f, "/cc0 {cc} def\n/uc0 {uc} def\n");
    }
    std::fprintf(f, "\n %% End bd definitions\n\n");
    return ok;
}

void write_fragment_lines(FILE* f) {
    std::string out;
    out.reserve(1 << 20);
    char line[256];
    for (const PostscriptFragment& fr : ps_state.fragments) {
        if (fr.piece_kind == 2)
            std::snprintf(line, sizeof line, "%.2f %.2f bd%d", fr.x[0], fr.y[0], fr.component);
        else
            std::snprintf(line, sizeof line, "%.2f %.2f %.2f %.2f %s%d", fr.x[0], fr.y[0], fr.x[1], fr.y[1],
                          fr.piece_kind == 1 ? "uc" : "cc", fr.component);
        out += line;
        if (prm::pszinfo) {
            std::snprintf(line, sizeof line, " %% Zpos %f\n", fr.depth);
            out += line;
        } else {
            out += '\n';
        }
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), f);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), f);
}

}  // namespace

void write_bead_cylinder_picture(char* name, std::optional<double> second_number) {
    PostscriptWriterState& s = ps_state;
    if (second_number) prm::pssdl = *second_number;
    if (!(prm::pssdl > 0) || !std::isfinite(prm::pssdl)) {
        report_message("!bad value for subdivision limit");
        prm::pssdl = 0.2;
        return;
    }
    if (!*name) std::snprintf(name, kWordSlotSize, "%s", "psout");
    append_extension_unless_present(name, kWordSlotSize, ps_options.extension.c_str());
    if (estimated_piece_count() > kMaxCylinderPieces) {
        report_message("!subdivision limit too small: the picture would have too many pieces");
        return;
    }
    if (secure_mode_refuses("writing a PostScript file")) return;
    FILE* file = nullptr;
    if (!open_whole_file(name, "w", &file)) return;

    // The view frame at full precision.
    const Matrix4& m = render::view_rotation_matrix;
    Point x{m[0], m[4], m[8]}, y{m[1], m[5], m[9]}, d{};
    point_cross(d, x, y);
    auto unit = [](const Point& p) {
        const double len = point_length(p);
        return len > 0 ? Point{p.x / len, p.y / len, p.z / len} : p;
    };
    s.x_axis = unit(x), s.y_axis = unit(y), s.view_direction = unit(d);
    s.xmax = s.ymax = -100000;
    s.xmin = s.ymin = 100000;
    s.scale = 1, s.x0 = s.y0 = s.xoff = s.yoff = 0;
    for (int b = 0; b < model::bead_count; b++) {
        const double bx = point_dot(model::bead_positions[b], s.x_axis),
                     by = point_dot(model::bead_positions[b], s.y_axis);
        s.xmin = std::min(s.xmin, bx), s.xmax = std::max(s.xmax, bx);
        s.ymin = std::min(s.ymin, by), s.ymax = std::max(s.ymax, by);
    }
    // The beads' radius, or with the cylinders alone the cylinders' radius, so that the
    // picture's outline lies inside its box.
    const double rim = cylinders_only() ? prm::cradius : prm::bradius;
    s.xmin -= rim, s.ymin -= rim, s.xmax += rim, s.ymax += rim;
    if (ps_options.has_phantom) {
        std::sscanf(ps_options.phantom.c_str(), "%lf%lf%lf%lf", &s.xmin, &s.ymin, &s.xmax, &s.ymax);
        print_printf("Using phantom knot with extent (%.3f, %.3f) to (%.3f, %.3f).\n", s.xmin, s.ymin, s.xmax,
                     s.ymax);
    }
    s.x_range = s.xmax - s.xmin, s.y_range = s.ymax - s.ymin;
    s.max_range = std::max(s.x_range, s.y_range);
    if (!(s.x_range != 0 && s.y_range != 0) || !std::isfinite(s.x_range) || !std::isfinite(s.y_range)) {
        report_message("!x or y range is zero");
        discard_whole_file(file);
        return;
    }
    const int* box = ps_options.page_box;
    s.x0 = (s.xmin + s.xmax) / 2, s.y0 = (s.ymin + s.ymax) / 2;
    s.scale = prm::psscale > 0 ? prm::psscale
                               : std::min((box[2] - box[0]) / s.x_range, (box[3] - box[1]) / s.y_range);
    s.xoff = (box[0] + box[2]) / 2.0, s.yoff = (box[1] + box[3]) / 2.0;
    compute_picture_bounding_box(s.scale, s.x_range, s.y_range, s.xoff, s.yoff, s.box);

    const char* slash = std::strrchr(name, '/');
    write_eps_header(file, slash ? slash + 1 : name, round_half_away(s.box[0]), round_half_away(s.box[1]),
                     round_half_away(s.box[2]), round_half_away(s.box[3]));
    if (prm::pszinfo) std::fprintf(file, "\n%% Begin mergeinclude\n\n");
    std::fprintf(file, "\n\n%% Begin definitions\n\n");
    std::fprintf(file, "%% Page size: %s  %.0f x %.0f (in PostScript points)\n\n",
                 ps_options.page_name.c_str(), ps_options.page_width, ps_options.page_height);
    std::fprintf(file,
                 "\n%% High resolution bounding box:\n/bbox_llx %f def /bbox_lly %f def /bbox_urx %f def "
                 "/bbox_ury %f def\n\n",
                 s.box[0], s.box[1], s.box[2], s.box[3]);
    std::fprintf(file, "\n%% Scaled by %f\n", s.scale);
    std::fprintf(file, "/beadR %f def\n", s.scale * prm::bradius);
    std::fprintf(file, "/cylR %f def\n\n", s.scale * prm::cradius);
    write_coordinate_conversion(file);
    bool complete = write_bead_cylinder_procedures(file);
    std::fprintf(file, "%% End definitions\n\n");
    if (prm::pszinfo) std::fprintf(file, "\n%% End mergeinclude\n\n");
    std::fprintf(file, "\n\ngsave\n\n%% Begin data\n\n");
    write_clip_path(file, kClipIndex);

    page_beads.assign(model::bead_count, PagePoint{});
    for (int b = 0; b < model::bead_count; b++) {
        const Point& p = model::bead_positions[b];
        page_beads[b] = {(point_dot(p, s.x_axis) - s.x0) * s.scale + s.xoff,
                         (point_dot(p, s.y_axis) - s.y0) * s.scale + s.yoff,
                         400 * point_dot(p, s.view_direction) + 400};
    }
    s.pass = 0, s.capacity = 0, s.index = 0;
    generate_bead_cylinder_fragments();
    s.fragments.assign(s.capacity, PostscriptFragment{});
    s.pass = 1, s.index = 0, cylinder_pieces = 0;
    generate_bead_cylinder_fragments();
    s.pass = 0;
    if (s.index != s.capacity) {
        print_printf("psout_index and psout_nfragments differ! (%ld, %ld)\n", s.index, s.capacity);
        complete = false;
    } else {
        print_output_text("Done!\n");
        if (prm::pssort) {
            print_output_text("Sorting ... ");
            sort_fragments_by_depth(s.fragments);
            if (prm::Debug) print_printf("number of qsort comparisons is %ld.\n", s.comparisons);
        } else {
            print_output_text("\n*** NOT sorting *** -- ");
        }
        write_fragment_lines(file);
        write_clip_path(file, kFrameIndex);
        std::fprintf(file, "%% End data\n");
        std::fprintf(file, "%s", prm::badEPSF ? "grestore % showpage\n" : "grestore showpage\n");
        print_printf("Number of fragments = %ld.\n", cylinder_pieces);
    }
    s.fragments.clear();
    s.fragments.shrink_to_fit();
    s.index = s.capacity = 0;
    page_beads.clear();
    const int closed = close_file_checked(file);
    if (complete && closed && !pdf_conversion_running) print_printf("PostScript written to `%s'.\n", name);
}
