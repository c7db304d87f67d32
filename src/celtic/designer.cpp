/*
 * Runs the designer's view: it turns pointer and key events into changes of the design and builds
 * the strokes that show it. A pointer position is first converted to design coordinates, the hover
 * step records what lies under it, and a press then acts on that record, so hovering must come
 * before pressing. Changes made by a press are traced again when automatic completion is on. The
 * frame is built from the current design, paths and hover state, one layer for each bit of
 * show_grids, and leaves the drawing itself to its caller.
 */
#include "celtic/designer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "celtic/cells.h"
#include "celtic/copy.h"
#include "celtic/operations.h"
#include "celtic/trace.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "ui/windows.h"

using namespace celtic;

namespace celtic {
int designer_active = 0;
double designer_vscale = -102.2;
int cell_toggle_mode = 0;
int cell_info = 0;
// A negative start matches no cell, so the first cell hovered in info mode is printed.
int last_info_index = -1022;
int cell_labels = 0;
int view_drag = 0;
int celtic_symmetry = 0;
int hovered_cell = -1;
int hover_on_primary = 0;
int hover_on_secondary = 0;
}  // namespace celtic

namespace {

constexpr unsigned char kEscape = 27;
// Window size used before any reshape when the view window has none (no graphics).
constexpr int kFallbackSize = 826;

CelticDesignerServices services;
// Zero until a size has been set; celtic_view_size then looks elsewhere.
int view_width = 0, view_height = 0;

void redisplay_view() {
    if (services.redisplay_view) services.redisplay_view();
}

// Gives null for -1 and for an index past the end, so neighbour numbers can be passed in
// unchecked.
CelticCell* cell_at(int index) {
    if (index < 0 || index >= static_cast<int>(design.cells.size())) return nullptr;
    return &design.cells[static_cast<size_t>(index)];
}

CelticCell* across(const CelticCell& cell, int edge) {
    return cell_at(cell.neighbours[static_cast<size_t>(edge & 3)]);
}

// Corner and edge numbers go round: 3 + 1 becomes 0.
size_t wrap(int k) { return static_cast<size_t>(k & 3); }

// Half extents of the orthographic view.
void half_extents(double* hx, double* hy) {
    int w = 0, h = 0;
    celtic_view_size(&w, &h);
    const double a = static_cast<double>(w) / static_cast<double>(h);
    // The shorter side of the window spans -10 to 10 and the longer one grows with the aspect: 800
    // x 400 gives 20 and 10. Cells therefore keep their shape in any window.
    if (a > 1) {
        *hx = 10 * a;
        *hy = 10;
    } else {
        *hx = 10;
        *hy = 10 / a;
    }
}

void trace_when_automatic() {
    if (auto_complete_knot_diagram) complete_knot_diagram();
}

// Keeps the four lower bits (grids and breaklines) and replaces the path bits: 43 with bit 16
// becomes 11 + 16 = 27.
void show_paths(int bit) { show_grids = (show_grids & 15) | bit; }

}  // namespace

CelticDesignerServices& celtic_designer_services() { return services; }

void set_celtic_view_size(int width, int height) {
    view_width = width;
    view_height = height;
}

// Tries the size that was set, then the window table, then a fixed square. The result is positive
// in both directions, which the coordinate conversions need because they divide by it.
void celtic_view_size(int* width, int* height) {
    *width = view_width;
    *height = view_height;
    if (*width > 0 && *height > 0) return;
    *width = ui::window_table[kViewWindow].width;
    *height = ui::window_table[kViewWindow].height;
    if (*width > 0 && *height > 0) return;
    *width = *height = kFallbackSize;
}

Point celtic_window_to_design(double x, double y) {
    int w = 0, h = 0;
    celtic_view_size(&w, &h);
    double hx = 0, hy = 0;
    half_extents(&hx, &hy);
    // Window coordinates run upwards from the lower left corner: x = 0 gives -hx, the middle 0 and
    // x = w gives hx.
    const double ex = (2 * x / w - 1) * hx, ey = (2 * y / h - 1) * hy;
    // A scale of 0 would divide by zero, so 1 takes its place.
    const double s = prm::vscale != 0 ? prm::vscale : 1;
    return {(ex - prm::trx) / s, (ey - prm::try_) / s, 0};
}

// Inverts celtic_window_to_design as long as vscale is not 0; z is dropped.
Point celtic_design_to_window(const Point& p) {
    int w = 0, h = 0;
    celtic_view_size(&w, &h);
    double hx = 0, hy = 0;
    half_extents(&hx, &hy);
    const double ex = prm::vscale * p.x + prm::trx, ey = prm::vscale * p.y + prm::try_;
    return {(ex / hx + 1) * w / 2, (ey / hy + 1) * h / 2, 0};
}

// Works in two ways. In toggle mode a whole cell is hovered and both line flags stay 0; otherwise
// the first edge or spoke near the point is taken, provided that its grid is being shown.
void celtic_hover_at(const Point& p) {
    hovered_cell = -1;
    hover_on_primary = hover_on_secondary = 0;
    if (cell_toggle_mode) {
        for (const CelticCell& cell : design.cells) {
            const auto& m = cell.edge_midpoints;
            // A band from midpoint 0 to midpoint 2, half as wide to each side as midpoints 1 and 3
            // are apart, covers the cell: for a 2 x 2 cell the half width is 1. The loop runs on,
            // so the last matching cell wins.
            const double half = std::hypot(m[1].x - m[3].x, m[1].y - m[3].y) / 2;
            if (point_in_segment_band(m[0], m[2], p, half)) hovered_cell = cell.index;
        }
        // Remembering the last index prints a cell once while the pointer moves about inside it.
        if (cell_info && hovered_cell >= 0 && hovered_cell != last_info_index) {
            const CelticCell& c = *cell_at(hovered_cell);
            print_printf("index: %d mark:%d %d %d %d  pbreak %d %d %d %d\n", c.index, c.visits[0],
                         c.visits[1], c.visits[2], c.visits[3], c.primary[0], c.primary[1], c.primary[2],
                         c.primary[3]);
            last_info_index = hovered_cell;
        }
    } else {
        for (CelticCell& cell : design.cells) {
            for (int e = 0; e < 4 && hovered_cell < 0; e++) {
                const size_t k = wrap(e);
                // For the same edge number the primary line is tested before the spoke, so it wins
                // where both are in reach.
                if ((show_grids & 1) &&
                    point_in_segment_band(cell.corners[k], cell.corners[wrap(e + 1)], p, cell.tolerance)) {
                    hover_on_primary = 1;
                } else if ((show_grids & 2) &&
                           point_in_segment_band(cell.centre, cell.edge_midpoints[k], p, cell.tolerance)) {
                    hover_on_secondary = 1;
                } else {
                    continue;
                }
                hovered_cell = cell.index;
                cell.hover_edge = e;
                cell.hovered = 1;
            }
            if (hovered_cell >= 0) break;
        }
    }
    redisplay_view();
}

// Acts on what the last hover step found. An edge may carry a primary or a secondary breakline but
// not both, so each kind is refused where the other is set. A press that changes nothing redraws
// and returns without a new trace.
void celtic_left_press() {
    CelticCell* a = cell_at(hovered_cell);
    const size_t e = a ? wrap(a->hover_edge) : 0;
    CelticCell* n = a ? across(*a, a->hover_edge) : nullptr;
    // A spoke needs a cell on the other side, because the secondary breakline is switched in both
    // cells together.
    if (a && hover_on_secondary && n && !a->primary[e]) {
        a->secondary[e] ^= 1;
        n->secondary[wrap(a->shared_edge[e])] ^= 1;
        a->hovered = 0;
    } else if (!a || !hover_on_primary || a->secondary[e]) {
        // Toggle mode arrives here because hovering leaves hover_on_primary at 0 in that mode.
        if (cell_toggle_mode && a) {
            a->active = !a->active;
        } else {
            redisplay_view();
            return;
        }
    } else {
        a->primary[e] ^= 1;
        a->hovered = 0;
        // The neighbour knows the edge under its own number, so both sides keep the same flag; at
        // a boundary there is no second side to set.
        if (n) n->primary[wrap(a->shared_edge[e])] ^= 1;
    }
    trace_when_automatic();
    redisplay_view();
}

// Until the next hover step, another press no longer switches the same spoke.
void celtic_left_release() { hover_on_secondary = 0; }

// Goes through window coordinates and the same hover and press steps as the mouse, so a simulated
// click depends on the grids shown and on toggle mode too.
void simulate_celtic_click(double x, double y) {
    const Point at = celtic_design_to_window({x, y, 0});
    celtic_hover_at(celtic_window_to_design(at.x, at.y));
    celtic_left_press();
    celtic_left_release();
}

// The result tells the caller whether there is more to trace and stepping should go on.
bool celtic_idle_step() {
    const bool more = add_knot_path_segment();
    redisplay_view();
    return more;
}

// Returns true when the key changed show_grids. Keys that trace in part switch to the centrelines
// (16), which draw open paths as well; 'r' switches to the interlaced view (32), which leaves open
// paths out.
bool celtic_designer_key(unsigned char key) {
    const int shown = show_grids;
    switch (key) {
        case 'D': construct_dual_tiling(); break;
        case 'I': cell_labels = !cell_labels; break;
        case 'K': copy_celtic_knot_to_Plexorum_arena(); break;
        case 'R':
            auto_complete_knot_diagram = !auto_complete_knot_diagram;
            if (services.redisplay_panel) services.redisplay_panel();
            print_output_text("Auto complete turned ");
            print_output_text(auto_complete_knot_diagram ? "on.\n" : "off.\n");
            break;
        case 'c': clear_breaklines(7); break;
        case 'd': delete_knot_paths(); break;
        case 'i':
            // Info needs toggle mode as well, since cells are printed in that branch of the hover
            // step.
            cell_info = 1;
            cell_toggle_mode = 1;
            break;
        case 'a': cell_toggle_mode = 1; break;
        case 'k':
            step_trace = 1;
            add_knot_path_segment();
            show_paths(16);
            break;
        case 'n':
            find_new_knot_path(true);
            show_paths(16);
            break;
        case 'p': print_current_celtic_path(); break;
        case 'r':
            complete_knot_diagram();
            show_paths(32);
            break;
        case 't':
            step_trace = 0;
            if (services.start_idle_stepping) services.start_idle_stepping();
            show_paths(16);
            break;
        case 'x': flip_celtic_grid(0); break;
        case 'y': flip_celtic_grid(1); break;
        case 'z': randomize_primary_cell_identifications(); break;
        default: break;
    }
    redisplay_view();
    const bool changed = show_grids != shown;
    if (changed && services.redisplay_panel) services.redisplay_panel();
    return changed;
}

// Releasing any key ends the info output, but toggle mode ends with 'a' or 'i'.
void celtic_designer_key_up(unsigned char key) {
    cell_info = 0;
    if (key == 'a' || key == 'i') cell_toggle_mode = 0;
    if (key == kEscape) execute_command_string("exit force");
}

// Prints the last path in the list, which may still be open; a point that has a twin also names
// the serial of the point it crosses.
void print_current_celtic_path() {
    if (paths.empty()) return;
    const KnotPath& path = paths.back();
    for (int k = 0; k < path.point_count(); k++) {
        const CelticPathPoint& p = path.points[static_cast<size_t>(k)];
        print_printf("%d: (%f, %f), turning angle = %d ", k, p.position.x, p.position.y, p.turn);
        if (p.twin.set()) {
            const CelticPathPoint& twin =
                paths[static_cast<size_t>(p.twin.path)].points[static_cast<size_t>(p.twin.point)];
            print_printf("crosses edge %d.\n", twin.serial);
        } else {
            print_output_text("\n");
        }
    }
}

// ---------------------------------------------------------------------------
// The frame

namespace {

Point raised(const Point& p, double dz) { return {p.x, p.y, p.z + dz}; }

Point between(const Point& a, const Point& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Collects strokes and labels layer by layer. The height z rises with each layer, so later layers
// lie over earlier ones; in strokes of kind lines, two points in a row make one segment.
struct FrameBuilder {
    CelticFrame frame;
    double z = 0;

    CelticStroke& stroke(CelticStrokeKind kind, const Point& colour, double width = 1) {
        CelticStroke& s = frame.strokes.emplace_back();
        s.kind = kind;
        s.colour = colour;
        s.width = width;
        return s;
    }
    void segment(CelticStroke& s, const Point& a, const Point& b, double dz = 0) {
        s.points.push_back(raised(a, z + dz));
        s.points.push_back(raised(b, z + dz));
    }
    void outline(CelticStroke& s, const CelticCell& cell, double dz = 0) {
        for (size_t k = 0; k < 4; k++) segment(s, cell.corners[k], cell.corners[(k + 1) % 4], dz);
    }

    // points for that many segments per cell
    void reserve(CelticStroke& s, size_t per_cell) { s.points.reserve(2 * per_cell * design.cells.size()); }

    void primary() {
        CelticStroke& s = stroke(CelticStrokeKind::lines, colours.primary);
        reserve(s, 4);
        for (const CelticCell& cell : design.cells) {
            if (!cell.active) continue;
            outline(s, cell);
            if (cell_labels) {
                frame.labels.push_back({raised(cell.centre, z), std::to_string(cell.index)});
                for (int k = 0; k < 4; k++)
                    frame.labels.push_back({raised(cell.tertiary[wrap(k)], z), std::to_string(k)});
            }
        }
        const CelticCell* a = cell_at(hovered_cell);
        if (!a) return;
        const size_t e = wrap(a->hover_edge);
        // The highlight appears under the conditions that let a press switch this edge, on an
        // active cell. Its extra height of 1 clears all layers, which reach 6 x 0.1 = 0.6.
        if (hover_on_primary && a->active && !a->secondary[e]) {
            CelticStroke& h = stroke(CelticStrokeKind::lines, colours.primary_hover);
            segment(h, a->corners[e], a->corners[wrap(a->hover_edge + 1)], 1);
        }
        if (cell_toggle_mode) {
            CelticStroke& h = stroke(CelticStrokeKind::lines, colours.primary_hover);
            outline(h, *a, 1);
            for (int k = 0; k < 4; k++) {
                // Joins each tertiary point k to the neighbour's point numbered by the shared
                // edge, which shows how the two cells number their edges.
                if (const CelticCell* n = across(*a, k))
                    segment(h, a->tertiary[wrap(k)], n->tertiary[wrap(a->shared_edge[wrap(k)])], 1);
            }
        }
    }

    void secondary() {
        CelticStroke& s = stroke(CelticStrokeKind::lines, colours.secondary);
        // Four sides and four spokes for each cell.
        reserve(s, 8);
        for (const CelticCell& cell : design.cells) {
            if (!cell.active) continue;
            outline(s, cell);
            for (size_t k = 0; k < 4; k++) segment(s, cell.centre, cell.edge_midpoints[k]);
        }
        const CelticCell* a = cell_at(hovered_cell);
        if (!a || !hover_on_secondary || !a->active) return;
        const size_t e = wrap(a->hover_edge);
        const CelticCell* n = across(*a, a->hover_edge);
        // The same tests as in celtic_left_press: no highlight at a boundary or beside a primary
        // breakline.
        if (!n || a->primary[e]) return;
        CelticStroke& h = stroke(CelticStrokeKind::lines, colours.secondary_hover);
        segment(h, a->centre, a->edge_midpoints[e], 1);
        segment(h, n->centre, n->edge_midpoints[wrap(a->shared_edge[e])], 1);
    }

    void tertiary() {
        CelticStroke& s = stroke(CelticStrokeKind::lines, colours.tertiary);
        // At most 26 segments for a cell: 4 sides, 2 diagonals, and for each of the 4 edges 4
        // links to the neighbour and 1 across the corner.
        reserve(s, 26);
        for (const CelticCell& cell : design.cells) {
            if (!cell.active) continue;
            const auto& t = cell.tertiary;
            for (size_t k = 0; k < 4; k++) segment(s, t[k], t[(k + 1) % 4]);
            segment(s, t[0], t[2]);
            segment(s, t[1], t[3]);
            for (int k = 0; k < 4; k++) {
                const CelticCell* n = across(cell, k);
                if (!n) continue;
                const int se = cell.shared_edge[wrap(k)];
                // The links over an edge are the same seen from either cell, so the one with the
                // lower index draws them; equality admits a cell that is its own neighbour.
                if (n->active && n->index >= cell.index) {
                    const auto& u = n->tertiary;
                    // The neighbour runs along the edge the other way, so corner k faces its
                    // corner se + 1. In a regular grid k = 0 has se = 2, and t[0] faces u[3].
                    // These two links go straight over, the next two cross.
                    segment(s, t[wrap(k)], u[wrap(se + 1)]);
                    segment(s, t[wrap(k + 1)], u[wrap(se)]);
                    segment(s, t[wrap(k)], u[wrap(se)]);
                    segment(s, t[wrap(k + 1)], u[wrap(se + 1)]);
                }
                // The far corner is found by walking over the neighbour: for k = 0 in a regular
                // grid se is 2, edge 3 of the neighbour is edge 1 of the diagonal cell, and 1 + 1
                // = 2 is the corner that touches.
                const CelticCell* d = cell_at(cell.diagonals[wrap(k)]);
                if (d && d->active)
                    segment(s, t[wrap(k)], d->tertiary[wrap(n->shared_edge[wrap(se + 1)] + 1)]);
            }
        }
    }

    // (a stroke is filled before the next is made: making one moves the others)
    void breaklines() {
        CelticStroke& sec = stroke(CelticStrokeKind::lines, colours.secondary_breakline);
        for (const CelticCell& cell : design.cells)
            for (size_t k = 0; k < 4; k++)
                if (cell.active && cell.secondary[k]) segment(sec, cell.centre, cell.edge_midpoints[k]);
        CelticStroke& pri = stroke(CelticStrokeKind::lines, colours.primary_breakline);
        for (const CelticCell& cell : design.cells)
            for (size_t k = 0; k < 4; k++)
                if (cell.active && cell.primary[k]) segment(pri, cell.corners[k], cell.corners[(k + 1) % 4]);
    }

    void centrelines() {
        for (const KnotPath& path : paths) {
            // A path still being traced is drawn open, without a line back to its start.
            CelticStroke& s =
                stroke(path.closed ? CelticStrokeKind::line_loop : CelticStrokeKind::line_strip, path.colour);
            s.points.reserve(path.points.size());
            for (const CelticPathPoint& p : path.points) s.points.push_back(raised(p.position, z));
        }
    }

    void interlace() {
        for (const KnotPath& path : paths) {
            if (!path.closed) continue;
            CelticStroke& s = stroke(CelticStrokeKind::lines, path.colour, 5 * prm::vscale);
            const size_t n = path.points.size();
            // An upper segment takes 2 points and a lower one 4, so this has room for half of them
            // being lower: 24 points for a path of 8.
            s.points.reserve(2 * n + 2 * n / 2);
            for (size_t i = 0; i < n; i++) {
                const Point& p = path.points[i].position;
                const Point& q = path.points[(i + 1) % n].position;
                // The lower strand leaves out the middle half of its segment, from 0.25 to 0.75,
                // where the other strand passes.
                if (path.points[i].sign == -1) {
                    segment(s, p, between(p, q, 0.25));
                    segment(s, between(p, q, 0.75), q);
                } else {
                    segment(s, p, q);
                }
            }
        }
    }

    void nugatories() {
        CelticStroke& s = stroke(CelticStrokeKind::points, {0.3, 0.5, 0.7}, 16);
        for (const KnotPath& path : paths)
            for (const Point& m : nugatory_points(path)) s.points.push_back(raised(m, z));
    }
};

}  // namespace

CelticFrame build_celtic_frame() {
    FrameBuilder b;
    struct Layer {
        int bit;
        void (FrameBuilder::*draw)();
    };
    static constexpr Layer kLayers[] = {
        {4, &FrameBuilder::tertiary},   {2, &FrameBuilder::secondary},    {1, &FrameBuilder::primary},
        {8, &FrameBuilder::breaklines}, {16, &FrameBuilder::centrelines}, {32, &FrameBuilder::interlace},
    };
    // The table is ordered from bottom to top, not by bit, and z rises for shown layers alone.
    // With 43 the secondary grid lies at 0.1, the primary at 0.2, the breaklines at 0.3 and the
    // interlaced paths at 0.4.
    for (const Layer& layer : kLayers) {
        if (!(show_grids & layer.bit)) continue;
        b.z += 0.1;
        (b.*layer.draw)();
    }
    // These points share the height of the topmost layer drawn.
    if (show_grids & 64) b.nugatories();
    // The frame is a member of a local object, so without the move it would be copied with all its
    // points.
    return std::move(b.frame);
}
