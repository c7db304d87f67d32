/*
 * Builds the designer's cells and holds the design and settings that the other parts of the
 * designer share. A grid request becomes corners and neighbour links cell by cell; the derived
 * points follow from the corners, and the diagonal links come last because they are walked through
 * finished neighbour links. A primary grid is assembled in a separate design and moved into the
 * shared one on success. Installing a ready design drops the traced paths, while building a
 * primary grid keeps them.
 */
#include "celtic/cells.h"

#include <cmath>
#include <string>
#include <utility>

#include "celtic/trace.h"
#include "core/output.h"

using namespace celtic;

namespace celtic {
CelticDesign design;
int celtic_drawing_cells = 0;

int auto_complete_knot_diagram = 1;
// 43 is 1 + 2 + 8 + 32: primary grid, secondary grid, breaklines and interlaced paths, as
// build_celtic_frame reads the bits.
int show_grids = 43;
double celtic_ring_width = 2.0;
int primary_grid_ncols = 4, primary_grid_nrows = 2;
int primary_grid_ncircum = 12, primary_grid_nrad = 3;
double primary_grid_innerR = 3.0;
int gui_celtic_grid_autocreate = 1, gui_celtic_grid_autocreate_circ = 1;
int celtic_smallest = 0;
int no_nugatories = 0;
int celtic_copy_actions = 3;
int celtic_legacy = 0;
int celtic_debug = 0;
CelticColours colours;
}  // namespace celtic

namespace {

Point midpoint(const Point& a, const Point& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

Point polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle), 0}; }

// The edge is taken mod 4, so callers may add steps that run past 3; a missing cell passes on as
// -1.
int neighbour_of(const std::vector<CelticCell>& cells, int cell, int edge) {
    return cell < 0 ? -1 : cells[static_cast<size_t>(cell)].neighbours[static_cast<size_t>(edge & 3)];
}

}  // namespace

void celtic_calculate_locations(CelticCell& cell) {
    const auto& c = cell.corners;
    cell.centre = {(c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4,
                   (c[0].z + c[1].z + c[2].z + c[3].z) / 4};
    for (size_t k = 0; k < 4; k++) {
        cell.edge_midpoints[k] = midpoint(c[k], c[(k + 1) % 4]);
        cell.tertiary[k] = midpoint(cell.centre, c[k]);
    }
    // The cross product of the two sides leaving corner 0 gives the normal, so counter-clockwise
    // corners in the xy plane give +z.
    const Point a{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
    const Point b{c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z};
    const Point n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double length = std::hypot(n.x, n.y, n.z);
    if (length > 0) cell.normal = {n.x / length, n.y / length, n.z / length};
    // A tenth of the two sides at corner 0: a 2 x 2 cell gets (2 + 2) / 10 = 0.4. The hover test
    // uses it as the reach around an edge or spoke.
    cell.tolerance = (distance(c[1], c[0]) + distance(c[3], c[0])) / 10;
}

bool build_celtic_grid(const CelticGridRequest& request, double ring_width, CelticDesign& out) {
    const int columns = request.columns;
    const int rows = request.rows;
    const bool circular = request.kind == CelticGridKind::Circ;
    if (columns <= 0 || rows <= 0 || (circular && columns <= 2)) {
        report_message("!bad value for parameter");
        return false;
    }
    // Fresh cells, so breaklines, switched-off cells and links of an earlier grid do not carry
    // over.
    out.cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), CelticCell{});
    out.kind = request.kind;
    out.columns = columns;
    out.rows = rows;
    if (request.radius_given) out.inner_radius = request.inner_radius;
    out.grid_type = circular ? kGridTypeCircular : kGridTypeRegular;
    const double step = 2 * M_PI / columns;
    for (int i = 0; i < rows; i++) {
        for (int k = 0; k < columns; k++) {
            const int n = i * columns + k;
            CelticCell& cell = out.cells[static_cast<size_t>(n)];
            if (circular) {
                // Row 0 is the outermost ring: with 3 rows, inner radius 3 and ring width 2 it
                // spans 7 to 9, and row 2 spans 3 to 5.
                const double r_out = out.inner_radius + (rows - i) * ring_width;
                const double r_in = r_out - ring_width;
                // Sectors run clockwise from straight down. With 12 columns the first goes from
                // -90 to -120 degrees, and taking the inner corners first keeps the corner order
                // counter-clockwise.
                const double from = -M_PI / 2 - k * step;
                const double to = from - step;
                cell.corners = {polar(r_in, from), polar(r_in, to), polar(r_out, to), polar(r_out, from)};
            } else {
                // Cells are 2 x 2 and the grid is centred on the origin: 4 columns and 2 rows
                // cover x from -4 to 4 and y from -2 to 2, with row 0 on top.
                const double x0 = -columns + 2 * k;
                const double y0 = rows - 2 * (i + 1);
                cell.corners = {Point{x0, y0, 0}, Point{x0 + 2, y0, 0}, Point{x0 + 2, y0 + 2, 0},
                                Point{x0, y0 + 2, 0}};
            }
            // Edge 0 faces the next row (below, or inward in a ring) and edge 2 the previous one;
            // rows have a boundary in both kinds of grid.
            cell.neighbours[0] = i < rows - 1 ? n + columns : -1;
            cell.neighbours[2] = i > 0 ? n - columns : -1;
            // Columns close up in a circular grid: the last cell of a ring links to the first and
            // the first to the last.
            cell.neighbours[1] = k < columns - 1 ? n + 1 : (circular ? i * columns : -1);
            cell.neighbours[3] = k > 0 ? n - 1 : (circular ? i * columns + columns - 1 : -1);
            cell.shared_edge = {2, 3, 0, 1};
            celtic_calculate_locations(cell);
            cell.index = n;
            cell.active = 1;
        }
    }
    return set_diagonal_neighbours(out.cells);
}

bool celtic_primary_grid(const CelticGridRequest& request) {
    CelticDesign built;
    built.inner_radius = design.inner_radius;
    built.affine_u = design.affine_u;
    built.affine_v = design.affine_v;
    const double width =
        request.ring_width_given && request.ring_width > 0 ? request.ring_width : celtic_ring_width;
    // On refusal neither the design nor celtic_ring_width has been touched yet.
    if (!build_celtic_grid(request, width, built)) return false;
    celtic_ring_width = width;
    // The old paths stay (for the drawing) until the next trace.
    design = std::move(built);
    celtic_drawing_cells = 1;
    return true;
}

bool set_diagonal_neighbours(std::vector<CelticCell>& cells) {
    // For corner k: the two edge neighbours meeting there and the edges of theirs that
    // lead on to the cell across the corner, both ways round.
    struct CornerWalk {
        int first_edge, first_step, second_edge, second_step;
    };
    // Each corner is walked both ways. In a 4 x 2 grid, corner 2 of cell 5 goes over edge 2 to
    // cell 1 and its edge 1 to cell 2, or over edge 1 to cell 6 and its edge (3 + 3) mod 4 = 2,
    // again to cell 2.
    static constexpr CornerWalk kWalks[4] = {{0, 1, 3, 3}, {1, 1, 0, 3}, {2, 1, 1, 3}, {3, 1, 2, 3}};
    for (CelticCell& cell : cells) {
        for (int k = 0; k < 4; k++) {
            const CornerWalk& w = kWalks[k];
            const int a = cell.neighbours[static_cast<size_t>(w.first_edge)];
            const int b = cell.neighbours[static_cast<size_t>(w.second_edge)];
            // At a boundary one way round is missing, so the diagonal is left as it was, -1 in a
            // new cell.
            if (a < 0 || b < 0) continue;
            const int da =
                neighbour_of(cells, a, cell.shared_edge[static_cast<size_t>(w.first_edge)] + w.first_step);
            const int db =
                neighbour_of(cells, b, cell.shared_edge[static_cast<size_t>(w.second_edge)] + w.second_step);
            if (da != db) {
                report_message("!Error, inconsistent neighbour information!!");
                return false;
            }
            cell.diagonals[static_cast<size_t>(k)] = da;
        }
    }
    return true;
}

void install_celtic_design(CelticDesign built) {
    // The paths belong to the cells being replaced, so they go before the move.
    delete_knot_paths();
    design = std::move(built);
    celtic_drawing_cells = 1;
}

bool set_celtic_colour(const char* key, const Point& colour) {
    const struct {
        const char* key;
        Point CelticColours::*slot;
    } kKeys[] = {
        {"p", &CelticColours::primary},
        {"ph", &CelticColours::primary_hover},
        {"pb", &CelticColours::primary_breakline},
        {"s", &CelticColours::secondary},
        {"sh", &CelticColours::secondary_hover},
        {"sb", &CelticColours::secondary_breakline},
        {"t", &CelticColours::tertiary},
        {"bg", &CelticColours::background},
        {"kp", &CelticColours::knot_path},
    };
    for (const auto& k : kKeys) {
        if (std::string(key) == k.key) {
            colours.*k.slot = colour;
            return true;
        }
    }
    return false;
}

// The cells, the colours, show_grids, the copy actions and the legacy and debug flags keep their
// values.
void reset_celtic_settings() {
    auto_complete_knot_diagram = 1;
    celtic_ring_width = 2.0;
    gui_celtic_grid_autocreate = 1;
    gui_celtic_grid_autocreate_circ = 1;
    celtic_smallest = 0;
    no_nugatories = 0;
    celtic_drawing_cells = 0;
}
