// The Celtic designer's cells: one design of quadrilateral cells, the settings the
// designer shares, and the builders of regular and circular grids.
//
// A cell's edge e runs from corner e to corner (e + 1) mod 4, counter-clockwise seen
// from the side its normal points to. The knot paths run through the tertiary points,
// halfway between the centre and the corners. Neighbours are cell indices (-1 at a
// boundary); the cells of a design are kept in index order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/vector.h"

// A point of a traced path: path number and point number within it; -1 for none.
struct CelticPointRef {
    int path = -1;
    int point = -1;
    bool set() const { return path >= 0; }
    bool operator==(const CelticPointRef&) const = default;
};

struct CelticCell {
    std::array<Point, 4> corners;
    Point centre;
    std::array<Point, 4> edge_midpoints;
    std::array<Point, 4> tertiary;
    Point normal;
    // Cell across edge e, and across corner k (for the tertiary-grid drawing); -1 none.
    std::array<int, 4> neighbours{-1, -1, -1, -1};
    std::array<int, 4> diagonals{-1, -1, -1, -1};
    int index = 0;
    int hover_edge = 0;
    double tolerance = 0;
    // For edge e: the number the neighbour across e gives the same edge.
    std::array<int8_t, 4> shared_edge{};
    // Breaklines: secondary on the spoke from the centre to the midpoint of edge e,
    // primary on edge e. Both sides of a shared edge carry the same primary flag.
    std::array<uint8_t, 4> secondary{};
    std::array<uint8_t, 4> primary{};
    uint8_t hovered = 0;
    // Marked by the dual construction: the cell closes a ring of four cells.
    uint8_t dual = 0;
    // During a trace: the first path point whose segment passes the midpoint of edge e,
    // how often tertiary point k was entered or left, and the moves a path leaving
    // tertiary point k has ruled out.
    std::array<CelticPointRef, 4> crossings{};
    std::array<uint8_t, 4> visits{};
    std::array<std::array<uint8_t, 6>, 4> used_moves{};
    // 1: the cell takes part in tracing and drawing; 0: switched off.
    uint8_t active = 1;
};

// How a design is saved: four-character codes.
inline constexpr char kGridTypeRegular[] = "grid";
inline constexpr char kGridTypeCircular[] = "Grid";
inline constexpr char kGridTypeAffine[] = "AGrd";
inline constexpr char kGridTypeMesh[] = "Mesh";

enum class CelticGridKind { Rect, Circ };

// One design and what it was built from.
struct CelticDesign {
    std::vector<CelticCell> cells;
    CelticGridKind kind = CelticGridKind::Rect;
    int columns = 0;
    int rows = 0;
    double inner_radius = 0;
    std::string grid_type = kGridTypeCircular;
    Point affine_u{1, 0, 0};
    Point affine_v{0, 1, 0};
};

// What a grid is built from. A missing inner radius keeps the current one; a ring
// width is taken only when given and positive.
struct CelticGridRequest {
    int columns = 0;
    int rows = 0;
    CelticGridKind kind = CelticGridKind::Rect;
    bool radius_given = false;
    double inner_radius = 0;
    bool ring_width_given = false;
    double ring_width = 0;
};

namespace celtic {
// The current design (empty until a grid is built or a section read).
extern CelticDesign design;
// 1 when a design exists: the knot-file writer then writes its section.
extern int celtic_drawing_cells;

extern int auto_complete_knot_diagram;
extern int show_grids;
extern double celtic_ring_width;
extern int primary_grid_ncols, primary_grid_nrows;
extern int primary_grid_ncircum, primary_grid_nrad;
extern double primary_grid_innerR;
extern int gui_celtic_grid_autocreate, gui_celtic_grid_autocreate_circ;
extern int celtic_smallest;
extern int no_nugatories;
extern int celtic_copy_actions;
extern int celtic_legacy;
extern int celtic_debug;

// The designer's drawing colours (red, green, blue in 0..1). The knot-path colour is
// kept but not drawn with: every path carries its own.
struct CelticColours {
    Point primary{0, 0.4, 0.4};
    Point primary_hover{0, 1, 1};
    Point primary_breakline{1, 0.6, 0};
    Point secondary{0.2, 0.2, 0.2};
    Point secondary_hover{1, 1, 1};
    Point secondary_breakline{1, 0, 0};
    Point tertiary{0, 0.5, 0};
    Point background{0.2667, 0.2667, 0.2667};
    Point knot_path{1, 1, 1};
};
extern CelticColours colours;
}  // namespace celtic

// Recomputes centre, edge midpoints, tertiary points, normal and tolerance from the
// corners (a degenerate cell keeps its old normal).
void celtic_calculate_locations(CelticCell& cell);

// Builds the cells of a grid into a design without touching the current one. False
// after "!bad value for parameter" for sizes not positive or a circular grid of fewer
// than three sectors. ring_width is the width of a ring of a circular grid.
bool build_celtic_grid(const CelticGridRequest& request, double ring_width, CelticDesign& out);

// Builds the grid as the current design (the paths stay until the next trace); the request's ring width, when
// given and positive, becomes celtic_ring_width. False, with nothing changed, when the
// sizes are refused.
bool celtic_primary_grid(const CelticGridRequest& request);

// Fills the diagonal links from the neighbour links; false after "!Error, inconsistent
// neighbour information!!" at the first cell whose links disagree (later cells keep
// no diagonals).
bool set_diagonal_neighbours(std::vector<CelticCell>& cells);

// Puts a design in place of the current one (the paths go) and marks a design present.
void install_celtic_design(CelticDesign design);

// Stores the colour under its key (p ph pb s sh sb t bg kp); false for another key.
bool set_celtic_colour(const char* key, const Point& colour);

// Restores the settings that reset restores and clears celtic_drawing_cells.
void reset_celtic_settings();
