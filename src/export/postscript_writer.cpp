/*
 * Turns the displayed link into a depth-sorted list of page fragments and hands it to the EPS
 * document writer. A first pass over the scene only counts pieces and measures their extent; the
 * scale and offsets follow from that, and a second pass stores the fragments in an array of
 * exactly the counted size. Both passes, the crossing finder and the level markers share ps_state,
 * so the view axes must be set before anything is projected. The raw-line routines give the same
 * fragments a text form for the older method, which has no array.
 */
#include "export/postscript_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/eps_document.h"
#include "export/postscript_options.h"
#include "export/surface_export.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/frame.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/twist_fixing.h"
#include "render/view.h"

using namespace exports;

namespace exports {
// Shared by both passes: the view axes, the page transform, the extent, the fragment array and its
// fill index. A picture resets the counters, extent and transform at its start and empties the
// array at its end.
PostscriptWriterState ps_state;
int pdf_conversion_running = 0;
FILE* ps_raw_file = nullptr;
void (*spun_surface_postscript_feeder)() = nullptr;
// Gives the centre, normal and axis of the spin plane. While it is null, or when it returns false,
// no spin-plane fragments are counted or written.
bool (*spin_plane_geometry)(Point* centre, Point* normal, Point* axis) = nullptr;
}  // namespace exports

namespace {

// The whole numbers from -10 to 10. It must agree with the loop in add_level_markers, because the
// array capacity is raised by this amount before the markers are recorded.
constexpr int kLevelMarkers = 21;

bool is_curve_style(int mode) { return mode >= 40 && mode <= 60; }

// Greater values are nearer the viewer: the crossing finder treats the strand with the larger
// depth as the one on top.
double view_depth(const Point& p) { return point_dot(p, ps_state.view_direction); }

// Projects on the view axes, then moves the centre (x0, y0) to (xoff, yoff) after scaling. With x0
// = 2, scale = 50 and xoff = 306, a projection of 3 lands at 356. In the measuring pass the scale
// is 1 and the offsets are 0, so the result is in link units.
void page_point(const Point& p, double& x, double& y) {
    const PostscriptWriterState& s = ps_state;
    x = (point_dot(p, s.x_axis) - s.x0) * s.scale + s.xoff;
    y = (point_dot(p, s.y_axis) - s.y0) * s.scale + s.yoff;
}

// Relies on the extent starting inside out, with the minima at 100000 and the maxima at -100000,
// so that the first point sets all four sides.
void widen_extent(double x, double y) {
    PostscriptWriterState& s = ps_state;
    s.xmin = std::min(s.xmin, x), s.xmax = std::max(s.xmax, x);
    s.ymin = std::min(s.ymin, y), s.ymax = std::max(s.ymax, y);
}

// The fragment that becomes a raw line when no fragment array exists.
PostscriptFragment raw_fragment;

// The array takes precedence: once recording_array is set, fragments go there even if a raw file
// is open.
bool writing_raw_lines() { return ps_raw_file && !ps_state.recording_array; }

// The next free fragment, or null (with the count printed) past the capacity; the
// index advances either way so that the count check sees every fragment. Without an
// array (the older method) it is a scratch record that commit_fragment writes.
PostscriptFragment* next_fragment() {
    PostscriptWriterState& s = ps_state;
    if (writing_raw_lines()) {
        raw_fragment = PostscriptFragment{};
        return &raw_fragment;
    }
    if (s.index < s.capacity) return &s.fragments[s.index++];
    print_printf("%ld %ld\n", s.index, s.capacity);
    s.index++;
    return nullptr;
}

// Recognises the scratch record by its address. A fragment in the array was filled in place and
// needs nothing more, so callers can commit either sort alike.
void commit_fragment(const PostscriptFragment* f) {
    if (f == &raw_fragment && ps_raw_file) write_raw_fragment_line(ps_raw_file, raw_fragment, prm::psmode);
}

// A zero vector is returned unchanged, which avoids a division by zero.
Point normalised(const Point& p) {
    const double len = point_length(p);
    return len > 0 ? Point{p.x / len, p.y / len, p.z / len} : p;
}

void record_curve_piece(int p, int j, int n, int component) {
    double depth;
    // Kind 1 takes the mean depth of beads j and n, kind 2 the depth of j alone, both as 400 *
    // depth + 400. Depths 1 and 2 give 200 * 3 + 400 = 1000, the same as 400 * 1.5 + 400. Quads
    // use this scale too, so the keys can be compared.
    if (ps_state.curve_kind == 1)
        depth = 200 * (view_depth(model::bead_positions[j]) + view_depth(model::bead_positions[n])) + 400;
    else
        depth = 400 * view_depth(model::bead_positions[j]) + 400;
    PostscriptFragment* f = next_fragment();
    if (!f) return;
    f->depth = depth;
    page_point(model::bead_positions[p], f->x[0], f->y[0]);
    page_point(model::bead_positions[j], f->x[1], f->y[1]);
    page_point(model::bead_positions[n], f->x[2], f->y[2]);
    f->piece_kind = ps_state.curve_kind;
    f->component = component;
    commit_fragment(f);
}

}  // namespace

// The corners lie at distance p4dw along the normal and the axis, on both sides of the centre, if
// those vectors have unit length. With record false the return value is just the number of
// fragments to expect.
int write_spin_plane_lines(bool record) {
    Point c{}, n{}, a{};
    if (!spin_plane_geometry || !spin_plane_geometry(&c, &n, &a)) return 0;
    if (!record) return 4;
    const double w = prm::p4dw;
    const Point corners[4] = {{c.x + w * n.x, c.y + w * n.y, c.z + w * n.z},
                              {c.x + w * a.x, c.y + w * a.y, c.z + w * a.z},
                              {c.x - w * n.x, c.y - w * n.y, c.z - w * n.z},
                              {c.x - w * a.x, c.y - w * a.y, c.z - w * a.z}};
    for (int k = 0; k < 4; k++) {
        PostscriptFragment* f = next_fragment();
        if (!f) continue;
        // The keys run from -40480 to -40360, far below the lowest level marker at -3600, so in a
        // depth sort the four corners come before the markers and stay in corner order.
        f->depth = -40480 + 40.0 * k;
        f->x[0] = k;
        f->x[1] = point_dot(corners[k], ps_state.x_axis);
        f->y[1] = point_dot(corners[k], ps_state.y_axis);
        f->component = -3;
        commit_fragment(f);
    }
    return 4;
}

// Beads with a positive flag are counted whether or not they are recorded, so a counting call and
// a recording call agree. The coordinates are plain projections on the view axes, without the page
// scale or offsets.
int write_cluster_lines(bool record) {
    if (model::cluster_count <= 0 || !model::bead_flags) return 0;
    int count = 0;
    for (int b = 0; b < model::bead_count; b++) {
        if (model::bead_flags[b] <= 0) continue;
        count++;
        if (!record) continue;
        PostscriptFragment* f = next_fragment();
        if (!f) continue;
        f->depth = 400 * prm::psc_pos + 400;
        f->x[0] = point_dot(model::bead_positions[b], ps_state.x_axis);
        f->y[0] = point_dot(model::bead_positions[b], ps_state.y_axis);
        f->component = -4;
        commit_fragment(f);
    }
    return count;
}

// Every line has 14 columns in the tube styles and 10 in the curve styles, with the component or
// negative marker code last of these. Unused columns are padded with 1 or 0, so a reader finds the
// code at a fixed place. Modes 11 and 30 add a fifteenth column to ordinary tube lines. Changing a
// column here means changing read_raw_fragment_line as well.
void write_raw_fragment_line(FILE* file, const PostscriptFragment& f, int mode) {
    const bool tube = !is_curve_style(mode);
    switch (f.component) {
        case -1:
            std::fprintf(file, tube ? "%f %f 1 1 1 1 1 1 1 1 1 1 1 -1\n" : "%f %f 1 1 1 1 1 1 1 -1\n",
                         f.depth, f.x[0]);
            return;
        case -2:
            std::fprintf(file, "%f %f %f %f %f %d %d ", f.depth, f.x[0], f.y[0], f.x[1], f.y[1], (int)f.x[2],
                         (int)f.y[2]);
            std::fputs(tube ? "1 1 1 1 1 1 -2\n" : "1 1 -2\n", file);
            return;
        case -3:
            std::fprintf(file, tube ? "%f %d 1 %f %f 1 1 1 1 1 1 1 1 -3\n" : "%f %d 1 %f %f 1 1 1 1 -3\n",
                         f.depth, (int)f.x[0], f.x[1], f.y[1]);
            return;
        case -4:
            std::fprintf(file, "%f %f %f  ", f.depth, f.x[0], f.y[0]);
            std::fputs(tube ? "1 1 1 1 1 1 1 1 1 1 -4\n" : "1 1 1 1 1 1 -4\n", file);
            return;
        default: break;
    }
    // Negative codes other than the four above produce no line at all.
    if (f.component < 0) return;
    if (!tube) {
        std::fprintf(file, "%f %f %f %f %f %f %f 0 0 %d\n", f.depth, f.x[0], f.y[0], f.x[1], f.y[1], f.x[2],
                     f.y[2], f.component);
        return;
    }
    std::fprintf(file, "%f %f %f %f %f %f %f %f %f %f %f %f %f %d", f.depth, f.x[0], f.y[0], f.x[1], f.y[1],
                 f.x[2], f.y[2], f.x[3], f.y[3], f.shade[0], f.shade[1], f.shade[2], f.shade[3], f.component);
    if (mode == 30)
        std::fprintf(file, " %d\n", f.polygon);
    else if (mode == 11)
        std::fprintf(file, "  %f\n", f.tube_angle);
    else
        std::fputc('\n', file);
}

// Inverse of write_raw_fragment_line, and it must be given the mode the line was written with,
// since the mode decides the column count. Reading stops at the first word that is not a number or
// after 15 values; a line that is too short is refused and f is left untouched.
bool read_raw_fragment_line(const char* line, int mode, PostscriptFragment& f) {
    const bool tube = !is_curve_style(mode);
    double v[15];
    int n = 0;
    const char* at = line;
    while (n < 15) {
        char* end = nullptr;
        const double d = std::strtod(at, &end);
        if (end == at) break;
        v[n++] = d;
        at = end;
    }
    const int need = tube ? 14 : 10;
    if (n < need || !std::isfinite(v[need - 1])) return false;
    const double kind = v[need - 1];
    // Converting a double outside the range of int is undefined, so the bounds are tested before
    // the cast.
    if (kind < -1e9 || kind > 1e9) return false;
    f = PostscriptFragment{};
    f.component = (int)kind;
    f.depth = v[0];
    switch (f.component) {
        case -1: f.x[0] = v[1]; return true;
        case -2:
            f.x[0] = v[1], f.y[0] = v[2], f.x[1] = v[3], f.y[1] = v[4], f.x[2] = v[5], f.y[2] = v[6];
            return true;
        case -3: f.x[0] = v[1], f.x[1] = v[3], f.y[1] = v[4]; return true;
        case -4: f.x[0] = v[1], f.y[0] = v[2]; return true;
        default: break;
    }
    if (f.component < 0) return true;
    if (!tube) {
        for (int i = 0; i < 3; i++) f.x[i] = v[1 + 2 * i], f.y[i] = v[2 + 2 * i];
        // The kind is not stored in the line, so ps_state.curve_kind must already hold the right
        // value when curve lines are read.
        f.piece_kind = ps_state.curve_kind;
        return true;
    }
    // Corners occupy columns 1 to 8 as x, y pairs and shades columns 9 to 12: corner 3 comes from
    // v[7] and v[8], its shade from v[12].
    for (int i = 0; i < 4; i++) f.x[i] = v[1 + 2 * i], f.y[i] = v[2 + 2 * i], f.shade[i] = v[9 + i];
    if (n > 14 && mode == 11) f.tube_angle = (float)v[14];
    if (n > 14 && mode == 30 && v[14] > -2e9 && v[14] < 2e9) f.polygon = (int)v[14];
    return true;
}

// Takes the page axes from the view rotation and the depth direction from their cross product.
// Normalising removes any scaling in the matrix, so projections stay in link units. Rotating the
// view between the two passes would need a new call.
void set_postscript_view_frame() {
    const Matrix4& m = render::view_rotation_matrix;
    Point x{(float)m[0], (float)m[4], (float)m[8]};
    Point y{(float)m[1], (float)m[5], (float)m[9]};
    Point d{};
    point_cross(d, x, y);
    ps_state.x_axis = normalised(x);
    ps_state.y_axis = normalised(y);
    ps_state.view_direction = normalised(d);
}

// Appends in place, so name must be a terminated string shorter than size. An extension that does
// not fit is cut off.
void append_extension_unless_present(char* name, size_t size, const char* ext) {
    if (ends_with_ignoring_case(ext, name)) return;
    const size_t have = std::strlen(name);
    std::snprintf(name + have, size - have, "%s", ext);
}

// Works out the twist angle per step in degrees, for mode 11 only. With par_Npoly = 12, nsegments
// = 4, 30 beads and ncurve = 3 it is 3 * 360 / 90 = 12. When a test fails, the angle from before
// stays in ps_state.
void postscript_begin_quad() {
    if (prm::psmode != 11 || prm::nsegments <= 0 || prm::par_Npoly % prm::nsegments != 0) return;
    const int c = render::drawing_component;
    if (c < 0 || c >= model::component_count) return;
    const Component& k = model::component_table[c];
    const double steps = (double)(k.last_bead - k.first_bead + 1) * prm::ncurve;
    if (steps > 0) ps_state.tube_angle = (prm::par_Npoly / prm::nsegments) * 360.0 / steps;
}

void broken_postscript_begin_quad() {
    if (render::quad_breakup_hook) render::quad_breakup_hook();
    postscript_begin_quad();
}

void record_postscript_quad() {
    PostscriptWriterState& s = ps_state;
    const Point& d = s.view_direction;
    if (prm::psbackface) {
        const Point sum{render::quad_normals[0].x + render::quad_normals[1].x + render::quad_normals[2].x +
                            render::quad_normals[3].x,
                        render::quad_normals[0].y + render::quad_normals[1].y + render::quad_normals[2].y +
                            render::quad_normals[3].y,
                        render::quad_normals[0].z + render::quad_normals[1].z + render::quad_normals[2].z +
                            render::quad_normals[3].z};
        // The four normals are added and the quad is dropped if the sum points away from the
        // viewer. This happens before counting, in both passes alike, so the measured capacity
        // still fits.
        if (point_dot(sum, d) < 0) return;
    }
    if (!s.recording_array && !ps_raw_file && s.pass == 1) return;  // no picture is being recorded
    s.quad_count++;
    // npoly is set to 0 before each pass, so a quad that is drawn in the same order gets the same
    // number both times.
    const int polygon = prm::npoly++;  // the quads this set has taken since the frame began
    // The measuring pass ends here: the quad has been counted and only its corners matter, to
    // widen the extent.
    if (s.pass == 0) {
        for (const Point& corner : render::quad_corners) {
            double x, y;
            page_point(corner, x, y);
            widen_extent(x, y);
        }
        return;
    }
    PostscriptFragment* f = next_fragment();
    if (!f) return;
    double depth_sum = 0;
    for (int i = 0; i < 4; i++) {
        double shade = prm::value * point_dot(render::quad_normals[i], d);
        // The lower bound keeps the base of the power positive, as a negative base with a
        // fractional exponent gives no real number. With value 1, a dot product of 0.5 and psshade
        // 2 the stored shade is 0.25.
        shade = std::clamp(shade, 1e-6, 0.99999);
        if (prm::psshade > 0) shade = std::pow(shade, prm::psshade);
        f->shade[i] = shade;
        page_point(render::quad_corners[i], f->x[i], f->y[i]);
        depth_sum += point_dot(render::quad_corners[i], d);
    }
    // The sum of four corner depths times 100 equals 400 times their mean, the scale of the curve
    // pieces and markers.
    f->depth = 100 * depth_sum + 400;
    f->tube_angle = (float)s.tube_angle;
    f->polygon = polygon;
    f->component = render::drawing_component;
    commit_fragment(f);
}

// Places one marker at each whole depth level, with keys from -3600 for level -10 to 4400 for
// level 10. After sorting, each stands between the fragments behind and in front of its level. The
// count is returned even when nothing is recorded.
int add_level_markers(bool record) {
    if (record) {
        for (int a = -10; a <= 10; a++) {
            PostscriptFragment* f = next_fragment();
            if (!f) continue;
            f->depth = 400.0 * a + 400;
            f->x[0] = a;
            f->component = -1;
            commit_fragment(f);
        }
    }
    return kLevelMarkers;
}

// Tests every pair of real edges in the view plane, so the time grows with the square of the edge
// count. It is called once to size the array and once to fill it; the beads and the view axes must
// not change in between.
int find_postscript_crossings(bool record) {
    const PostscriptWriterState& s = ps_state;
    // The real edges: every bead of a closed component, all but the last of an open one.
    std::vector<int> starts;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int last = k.closed ? k.last_bead : k.last_bead - 1;
        for (int b = k.first_bead; b <= last; b++) starts.push_back(b);
    }
    std::vector<Point> view(model::bead_count);
    for (int b = 0; b < model::bead_count; b++)
        view[b] = Point{point_dot(model::bead_positions[b], s.x_axis),
                        point_dot(model::bead_positions[b], s.y_axis),
                        point_dot(model::bead_positions[b], s.view_direction)};
    int count = 0;
    for (size_t ea = 0; ea < starts.size(); ea++) {
        const int b = starts[ea], bn = model::bead_next[b];
        for (size_t eb = ea + 1; eb < starts.size(); eb++) {
            const int i = starts[eb], in = model::bead_next[i];
            // Edges that share a bead always meet there, which is not a crossing.
            if (i == bn || in == b || i == b) continue;
            const Point &p = view[b], &q = view[bn], &u = view[i], &w = view[in];
            const double rx = q.x - p.x, ry = q.y - p.y, sx = w.x - u.x, sy = w.y - u.y;
            const double denom = rx * sy - ry * sx;
            if (denom == 0) continue;
            // fa and fb are the positions of the meeting point along each edge, from 0 to 1. For
            // edges (0,0)-(2,0) and (1,-1)-(1,1), denom is 4 and both are 0.5, so they cross at
            // (1,0). Parallel edges have denom 0 and were skipped above.
            const double fa = ((u.x - p.x) * sy - (u.y - p.y) * sx) / denom;
            const double fb = ((u.x - p.x) * ry - (u.y - p.y) * rx) / denom;
            if (fa < 0 || fa > 1 || fb < 0 || fb > 1) continue;
            if (record) {
                const double depth_a = p.z + fa * (q.z - p.z), depth_b = u.z + fb * (w.z - u.z);
                const double angle_a = std::atan2(ry, rx) * 180 / M_PI,
                             angle_b = std::atan2(sy, sx) * 180 / M_PI;
                const bool a_on_top = depth_a > depth_b;
                const double top = a_on_top ? angle_a : angle_b, below = a_on_top ? angle_b : angle_a;
                PostscriptFragment* f = next_fragment();
                if (f) {
                    // All crossings share one key chosen by psxpos, not by their own depth. The
                    // position is in view coordinates, without the page transform.
                    f->depth = 400 * prm::psxpos + 400;
                    f->x[0] = p.x + fa * rx, f->y[0] = p.y + fa * ry;
                    f->x[1] = top, f->y[1] = below;
                    // The sign tells which way the lower strand turns from the upper one: an upper
                    // angle of 0 and a lower angle of 90 degrees give 1, the reverse gives -1.
                    f->x[2] = std::sin((below - top) * M_PI / 180) > 0 ? 1 : -1;
                    f->y[2] = count;
                    f->component = -2;
                    commit_fragment(f);
                }
            }
            count++;
        }
    }
    return count;
}

// Each piece is centred on bead j and also needs both neighbours. Without record it widens the
// extent by j and counts; with record it stores the piece, so both calls must walk the same beads.
int generate_curve_pieces(bool record) {
    const int kind = ps_state.curve_kind;
    if (kind != 1 && kind != 2) return 0;
    int count = 0;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        int first = k.first_bead, last = k.last_bead;
        if (!k.closed) {
            first = model::bead_next[k.first_bead];
            last = model::bead_prev[model::bead_prev[k.last_bead]];
            // An open component needs at least four beads. With beads 0 to 2 the loop would start
            // at 1 with its end at 0, and as the end is tested only after a piece is made, it
            // would run past it.
            if (k.last_bead - k.first_bead < 3) continue;
        }
        for (int j = first;; j = model::bead_next[j]) {
            const int p = model::bead_prev[j], n = model::bead_next[j];
            if (record) {
                record_curve_piece(p, j, n, c);
            } else {
                double x, y;
                page_point(model::bead_positions[j], x, y);
                widen_extent(x, y);
            }
            count++;
            if (j == last) break;
        }
    }
    return count;
}

// Puts the smallest depth, the farthest fragment, first. Positions are held in 32 bits, which
// limits the number of fragments.
void sort_fragments_by_depth(std::vector<PostscriptFragment>& fragments) {
    // Sorts (key, position) pairs, which are all distinct, so the order is stable without
    // the buffer of a stable sort; then moves the fragments along the cycles of the
    // permutation.
    const size_t n = fragments.size();
    std::vector<std::pair<double, uint32_t>> keys(n);
    for (size_t i = 0; i < n; i++) keys[i] = {fragments[i].depth, (uint32_t)i};
    long comparisons = 0;
    std::sort(keys.begin(), keys.end(), [&comparisons](const auto& a, const auto& b) {
        comparisons++;
        if (a.first < b.first) return true;
        if (b.first < a.first) return false;
        return a.second < b.second;  // equal keys, and keys that do not compare, keep their order
    });
    ps_state.comparisons = comparisons;
    // Position i receives the fragment from keys[i].second.
    for (size_t start = 0; start < n; start++) {
        // Either the fragment was in place from the start or an earlier cycle has settled it,
        // since each filled position is marked with its own index.
        if (keys[start].second == start) continue;
        PostscriptFragment held = fragments[start];
        size_t at = start;
        while (true) {
            // For depths 3, 1, 2 the sources are 1, 2, 0: fragment 0 is held, 1 moves to place 0,
            // 2 moves to place 1, and the held one closes the cycle at place 2. One spare fragment
            // is enough.
            const size_t from = keys[at].second;
            keys[at].second = (uint32_t)at;
            if (from == start) {
                fragments[at] = held;
                break;
            }
            fragments[at] = fragments[from];
            at = from;
        }
    }
}

// name must be a buffer of kWordSlotSize characters, as the default name and the extension are
// written into it. Cylinder and bead drawings, and scenes that need the old method, are handed
// over before any file is opened here. From the opening on, failures only set a flag, so the
// drawing set, the file and the array are dealt with at the end.
void write_postscript_picture(char* name, const PictureOptions& options) {
    PostscriptWriterState& s = ps_state;
    if (model::bead_count <= 0) {
        print_output_text("nothing to output\n");
        return;
    }
    if (render::knot_drawing_mode & (kDrawPlainCylinders | kDrawBeads)) {
        write_bead_cylinder_picture(name, options.second_number);
        return;
    }
    const bool broken_word = is_broken_style_word(options.style);
    const bool spin_shown = (render::show_mask & show_bit::kShowSpin) != 0;
    if (broken_word || render::broken_drawing || render::knot_drawing_mode == kDrawFourDScene || spin_shown ||
        prm::psclusters || prm::psold) {
        print_output_text("reverting to old method for PostScript output\n");
        write_postscript_old_method(name, options.style, options.label);
        return;
    }
    s.comparisons = 0, s.index = 0, s.capacity = 0;
    if (!*name) std::snprintf(name, kWordSlotSize, "%s", "psout");
    append_extension_unless_present(name, kWordSlotSize, ps_options.extension.c_str());
    if (secure_mode_refuses("writing a PostScript file")) return;
    FILE* file = nullptr;
    if (!open_whole_file(name, "w", &file)) return;

    s.quad_count = 0;
    const int mode = prm::psmode;
    const bool curves = is_curve_style(mode);
    if (mode >= 40 && mode <= 45) {
        static const int kinds[] = {1, 1, 2, 2, 1, 1};
        s.curve_kind = kinds[mode - 40];
    }
    s.xmax = s.ymax = -100000;
    s.xmin = s.ymin = 100000;
    // An identity transform for the first pass, so that page_point measures in link units.
    s.scale = 1, s.x0 = s.y0 = s.xoff = s.yoff = 0;
    set_postscript_view_frame();

    bool failed = false;
    std::string saved_set;
    print_output_text("finding scale factors -- ");
    s.pass = 0;
    s.recording_array = false;
    long measured;
    if (curves) {
        measured = generate_curve_pieces(false);
    } else {
        fix_twist_before_export(0);
        // The current set is remembered before the PostScript one replaces it, and is restored
        // after both passes, even if the range test fails.
        saved_set = render::drawing_function_name;
        save_restore_drawing_function(0);
        select_drawing_function("postscript");
        prm::npoly = 0;
        view_window_display();
        measured = s.quad_count;
    }
    s.capacity = measured;
    print_output_text("done  ");

    if (ps_options.has_phantom) {
        // The phantom extent replaces the measured one in the order xmin, ymin, xmax, ymax. If the
        // text holds fewer than four numbers, the remaining sides keep their measured values.
        std::sscanf(ps_options.phantom.c_str(), "%lf%lf%lf%lf", &s.xmin, &s.ymin, &s.xmax, &s.ymax);
        print_printf("using phantom knot with extent (%.3f, %.3f) to (%.3f, %.3f)\n", s.xmin, s.ymin, s.xmax,
                     s.ymax);
    } else {
        // Half of the width is added on each side, so a range grows by the full sradius or
        // psmargin.
        const double margin = (mode >= 40 && mode <= 49 ? prm::sradius : prm::psmargin) / 2;
        s.xmin -= margin, s.ymin -= margin, s.xmax += margin, s.ymax += margin;
    }
    s.x_range = s.xmax - s.xmin;
    s.y_range = s.ymax - s.ymin;
    s.max_range = std::max(s.x_range, s.y_range);
    if (!(s.x_range != 0 && s.y_range != 0) || !std::isfinite(s.x_range) || !std::isfinite(s.y_range)) {
        report_message("!x or y range is zero.");
        failed = true;
    }
    if (!failed) {
        const int* box = ps_options.page_box;
        s.x0 = (s.xmin + s.xmax) / 2, s.y0 = (s.ymin + s.ymax) / 2;
        // Without a fixed psscale, the tighter direction decides. The default page box is 540 by
        // 540 points, so ranges of 10 and 12 give min(54, 45) = 45 and the picture fits both ways.
        s.scale = prm::psscale > 0 ? prm::psscale
                                   : std::min((box[2] - box[0]) / s.x_range, (box[3] - box[1]) / s.y_range);
        s.xoff = (box[0] + box[2]) / 2.0, s.yoff = (box[1] + box[3]) / 2.0;

        // The extra fragments must be counted before the array is allocated: its size is fixed
        // from here on, and next_fragment hands out pointers into it.
        s.capacity += kLevelMarkers;
        if (prm::psxing) s.capacity += find_postscript_crossings(false);
        s.fragments.assign(s.capacity, PostscriptFragment{});
        s.index = 0;
        s.recording_array = true;
        print_output_text("writing raw data -- ");
        s.pass = 1;
        add_level_markers(true);
        if (prm::psxing) find_postscript_crossings(true);
        if (curves) {
            generate_curve_pieces(true);
        } else {
            prm::npoly = 0;
            view_window_display();
        }
        s.pass = 0;
        // The index also advances past the capacity, so this catches a second pass that gave too
        // many pieces as well as one that gave too few. Either way the file is discarded.
        if (s.index != s.capacity) {
            std::fprintf(stderr, "\n *** number of fragments different from maximum index: %ld %ld %ld\n\n",
                         s.index, s.capacity, s.index - s.capacity);
            report_message("!the picture changed between its two passes; nothing written");
            failed = true;
        } else {
            print_output_text("done  ");
        }
    }
    if (!curves) restore_saved_drawing_set(saved_set);
    s.pass = 0;

    if (!failed) {
        if (prm::pssort) {
            print_output_text("sorting -- ");
            sort_fragments_by_depth(s.fragments);
            if (prm::Debug) print_printf("number of qsort comparisons is %ld.\n", s.comparisons);
        } else {
            print_output_text("\n*** NOT sorting *** -- ");
        }
        print_output_text("done.\nwriting PostScript ");
        compute_picture_bounding_box(s.scale, s.x_range, s.y_range, s.xoff, s.yoff, s.box);
        if (!write_eps_document(file, name, options.style, options.label)) failed = true;
        show_removed_knot_numbering();
    }
    // A failed picture discards the file; otherwise the result of closing decides whether success
    // is reported.
    const int closed = failed ? (discard_whole_file(file), 0) : close_file_checked(file);
    s.fragments.clear();
    // clear alone keeps the memory allocated; a picture with many quads would go on holding it
    // until the next one.
    s.fragments.shrink_to_fit();
    s.recording_array = false;
    s.index = s.capacity = 0;
    if (!failed && closed && !pdf_conversion_running)
        print_printf("PostScript written to file `%s'.\n", name);
}
