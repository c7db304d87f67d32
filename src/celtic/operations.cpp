/*
 * Edits the global design in place and keeps its cells consistent with each other. Breaklines and
 * renumbered edges are written on both cells of a shared edge, found through neighbours and
 * shared_edge. The fills, clears, region switches and the flip end with a new trace if automatic
 * tracing is on. Rotation, translation, scaling and projection share one corner-moving helper that
 * does not trace, and the border frame, the renumbering and the dual marks leave tracing to the
 * caller.
 */
#include "celtic/operations.h"

#include <cmath>

#include "celtic/cells.h"
#include "celtic/trace.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"

using namespace celtic;

namespace {

void trace_when_automatic() {
    if (auto_complete_knot_diagram) complete_knot_diagram();
}

// Cells hold their own copies of shared corners, so a move must depend on the point alone;
// otherwise neighbouring cells would drift apart.
template <typename Move>
void move_corners(Move move) {
    for (CelticCell& cell : design.cells) {
        for (Point& p : cell.corners) move(p);
        celtic_calculate_locations(cell);
    }
    // Other grid types are saved by their sizes alone, which would lose the moved corners; a Mesh
    // is saved corner by corner.
    design.grid_type = kGridTypeMesh;
}

CelticCell* neighbour(CelticCell& cell, size_t edge) {
    const int n = cell.neighbours[edge & 3];
    return n < 0 ? nullptr : &design.cells[static_cast<size_t>(n)];
}

}  // namespace

void randomize_breaklines(CelticFillTarget target, double probability) {
    if (target == CelticFillTarget::active) {
        for (CelticCell& cell : design.cells) cell.active = probability > random_next_uniform() ? 1 : 0;
    } else if (target == CelticFillTarget::secondary || target == CelticFillTarget::primary) {
        const bool secondary = target == CelticFillTarget::secondary;
        for (CelticCell& cell : design.cells) {
            if (!cell.active) continue;
            for (size_t e = 0; e < 4; e++) {
                CelticCell* n = neighbour(cell, e);
                if (!n || !n->active) continue;
                // The same edge in the neighbour's numbering. Both sides are written because the
                // tracer tests a secondary breakline only on the cell it is leaving.
                const size_t f = static_cast<size_t>(cell.shared_edge[e]) & 3;
                auto& mine = secondary ? cell.secondary : cell.primary;
                auto& theirs = secondary ? n->secondary : n->primary;
                auto& other_mine = secondary ? cell.primary : cell.secondary;
                auto& other_theirs = secondary ? n->primary : n->secondary;
                // An edge between two active cells comes up once from each side, so it is drawn
                // twice and the later draw decides.
                if (probability > random_next_uniform()) {
                    mine[e] = theirs[f] = 1;
                    other_mine[e] = other_theirs[f] = 0;
                } else {
                    mine[e] = theirs[f] = 0;
                }
            }
        }
    }
    trace_when_automatic();
}

// The bits combine: 3 clears both kinds of breakline, 7 also switches every cell on, and 0 changes
// nothing but may still trace.
void clear_breaklines(int flags) {
    for (CelticCell& cell : design.cells) {
        if (flags & 1) cell.primary = {};
        if (flags & 2) cell.secondary = {};
        if (flags & 4) cell.active = 1;
    }
    trace_when_automatic();
}

bool celtic_border(int columns, int rows, int width, double radius) {
    CelticGridRequest r;
    r.columns = columns;
    r.rows = rows;
    r.radius_given = true;
    r.inner_radius = radius;
    if (!celtic_primary_grid(r)) return false;
    for (CelticCell& cell : design.cells) {
        const int i = cell.index / columns;
        const int k = cell.index % columns;
        // With 5 columns, 4 rows and width 1, cell 7 has i = 1 and k = 2 and is switched off; 6
        // cells go off and 14 stay.
        if (i >= width && k >= width && i < rows - width && k < columns - width) cell.active = 0;
    }
    return true;
}

void set_active_inside_outside(bool inside, int value, double rmin, double rmax, double xc, double yc) {
    for (CelticCell& cell : design.cells) {
        // The height counts too, so on a curved design the region is a spherical shell. Centres
        // exactly at rmin or rmax count as outside.
        const double r = std::hypot(cell.centre.x - xc, cell.centre.y - yc, cell.centre.z);
        const bool within = rmin < r && r < rmax;
        if (within == inside) cell.active = static_cast<uint8_t>(value);
    }
    trace_when_automatic();
}

bool set_active_inside_outside_plane(bool inside, int value, double x, double y, double dx, double dy) {
    if (std::abs(dx) < 1e-5 && std::abs(dy) < 1e-5) {
        report_message("!direction can not be a null vector");
        return false;
    }
    if (prm::verbose != 0)
        print_printf("line at (%.1f, %.1f) angle %.1f\n", x, y, std::atan2(dy, dx) * 180 / M_PI);
    for (CelticCell& cell : design.cells) {
        // Only the sign matters, so (dx, dy) needs no unit length. For the direction (1, 0)
        // through the origin, a centre at (-0.5, 2) gives -0.5 and is inside; 0 is inside as well.
        const double side = (cell.centre.x - x) * dx + (cell.centre.y - y) * dy;
        if ((side <= 0) == inside) cell.active = static_cast<uint8_t>(value);
    }
    trace_when_automatic();
    return true;
}

void rotate_tiling(double degrees) {
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    move_corners([c, s](Point& p) { p = {p.x * c + p.y * s, -p.x * s + p.y * c, p.z}; });
}

void translate_tiling(double dx, double dy) {
    move_corners([dx, dy](Point& p) { p = {p.x + dx, p.y + dy, p.z}; });
}

void scale_tiling(double sx, double sy, double sz) {
    move_corners([sx, sy, sz](Point& p) { p = {p.x * sx, p.y * sy, p.z * sz}; });
}

void sphere_project_tiling(double radius) {
    move_corners([radius](Point& p) {
        const double length = std::hypot(p.x, p.y, p.z);
        // A corner at the origin has no direction to project along and stays where it is.
        if (length > 0) p = {radius * p.x / length, radius * p.y / length, radius * p.z / length};
    });
}

void flip_celtic_grid(int axis) {
    for (CelticCell& cell : design.cells) {
        for (Point& p : cell.corners) (axis == 0 ? p.x : p.y) = -(axis == 0 ? p.x : p.y);
        celtic_calculate_locations(cell);
    }
    trace_when_automatic();
}

void rotate_primary_cell(int index) {
    if (index < 0 || index >= static_cast<int>(design.cells.size())) return;
    CelticCell& cell = design.cells[static_cast<size_t>(index)];
    for (size_t e = 0; e < 4; e++) {
        // This must come before the cell's own arrays shift, since it looks the neighbours up by
        // the old numbers. Old edge e becomes e - 1, so a neighbour that recorded 2 now records 1,
        // and 0 becomes 3.
        if (CelticCell* n = neighbour(cell, e)) {
            int8_t& seen = n->shared_edge[static_cast<size_t>(cell.shared_edge[e]) & 3];
            seen = static_cast<int8_t>((seen + 3) % 4);
        }
    }
    const CelticCell old = cell;
    for (size_t k = 0; k < 4; k++) {
        const size_t from = (k + 1) % 4;
        cell.corners[k] = old.corners[from];
        cell.shared_edge[k] = old.shared_edge[from];
        cell.primary[k] = old.primary[from];
        cell.secondary[k] = old.secondary[from];
        cell.neighbours[k] = old.neighbours[from];
    }
    celtic_calculate_locations(cell);
    // Crossings, visits and used moves are kept by edge or point number, so a trace made with the
    // old numbers no longer applies.
    delete_knot_paths();
    set_diagonal_neighbours(design.cells);
}

void randomize_primary_cell_identifications() {
    if (design.cells.empty()) return;
    // an integer in 0 .. last index
    const int index = random_integer(0, static_cast<int>(design.cells.size()));
    print_printf("rotating cell #%d\n", index);
    rotate_primary_cell(index);
}

void construct_dual_tiling() {
    design.grid_type = kGridTypeMesh;
    for (CelticCell& a : design.cells) {
        for (size_t d = 0; d < 4; d++) {
            CelticCell* at = &a;
            bool ring = true;
            for (int step = 0; step < 4 && ring; step++) {
                at = neighbour(*at, d);
                // Requiring no lower index than the start lets only the lowest cell of a ring
                // carry the mark.
                ring = at && at->active && at->index >= a.index;
            }
            if (ring && at == &a) a.dual = 1;
        }
    }
}
