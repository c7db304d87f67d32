// The zoo grid: the view window divided into rows and columns of cells, one knot built
// and drawn into each cell per idle call (interaction mode 8), then a click on a cell
// loads its knot into the scene (mode 11). A grid shows catalogue entries, torus knots
// or the entries of the tangle tool's rational-tangle list.
#pragma once

#include <string>
#include <vector>

// What fills the grid.
enum ZooGridKind { kZooGridCatalogue = 0, kZooGridTorus = 1, kZooGridTangleTool = 2 };

// The interaction modes of the grid: filling and picking.
constexpr int kZooLoadingMode = 8;
constexpr int kZooPickingMode = 11;

// The grid state, kept until the next grid opens.
struct ZooGrid {
    int kind = kZooGridCatalogue;
    int first = 0;
    bool random = false;
    int rows = 0, columns = 0, cells = 0;
    // The number shown in each cell; grows to the largest grid asked for and is reused.
    std::vector<int> numbers;
    int filled = 0;
    // Cells actually built: the loading may be cut short, after which every cell counts
    // as filled but only these hold a number of this grid.
    int built = 0;
    bool loading = false;
    // Window size when the grid opened, cell size (integer division), margin and the
    // inner size of a cell, in pixels.
    int width = 0, height = 0, cell_width = 0, cell_height = 0, margin = 0;
    int inner_width = 0, inner_height = 0;
    // Restored when the grid ends.
    double saved_cyl_rad = 0, saved_vscale = 0;
    int saved_show_mask = 0;
    // The label of the cell drawn last ("K (p, q)", the catalogue name, or the tangle
    // entry's line).
    std::string label;
};
namespace io {
extern ZooGrid zoo_grid;
}  // namespace io

// The grid reads two settings of io/zoo.h, the bits of `guipref zoo`: zoo_name_overlay
// labels each cell with its name (1 at start), zoo_cell_scissor draws each cell by a
// redisplay limited to the cell instead of at once (0 at start).

// What the grid needs of the layers above it; each slot is filled by its owner at
// start-up and is null until then (a null slot makes the grid do without).
struct ZooGridServices {
    // The view window's interaction mode: switching (the mode's callbacks installed)
    // and the current one.
    void (*set_interaction_mode)(int mode) = nullptr;
    int (*interaction_mode)() = nullptr;
    // Builds the tangle tool's list entry n (the knot into the scene when load is set)
    // and gives its entry line; false when there is no such entry.
    bool (*select_tangle_entry)(int n, bool load, std::string* line) = nullptr;
    // The tangle tool's zoo kind, which says what a click sets (0 .. 4).
    int (*tangle_zoo_kind)() = nullptr;
    // The overlay strings (the cell's label is the first): kind 0 clears both, 1 sets
    // the first, 2 the second.
    void (*set_overlay_strings)(int kind, const char* text) = nullptr;
};
namespace io {
extern ZooGridServices zoo_grid_services;
}  // namespace io

// Opens a grid of the current kind. Layout 0: 5 x 5 with random numbers; 1: 5 x 5
// from first; 2: count x count; any other: count rows and third columns. Without
// graphics nothing happens.
void show_zoo_grid(int first, int count, int third, int layout);
void show_catalogue_zoo(int first, int count, int third, int layout);
void show_torus_knot_zoo(int first, int count, int third, int layout);
void show_tangle_tool_zoo(int first, int count, int third, int layout);

// The idle function of mode 8: builds and draws the next cell, or ends the loading
// when every cell is done.
void fill_next_zoo_cell();
// The mouse function of mode 8: a button release ends the loading at once.
void finish_zoo_loading(int button, int state);
// The mouse function of mode 11: a button release loads the knot of the cell under
// (x, y) (window pixels from the top-left corner), back in mode 0 with `cyl-rad` and
// `vscale` restored.
void pick_zoo_cell(int button, int state, int x, int y);
// Leaving the loading for another mode than picking (a key typed into the command
// window): the loading stops, printing is on again, and `cyl-rad`, `vscale` and the
// shown elements come back. The knot built last stays in the scene.
void abandon_zoo_loading();
// The cell under (x, y), or -1 in the strips the integer division leaves at the right
// and bottom edges and for a cell that the loading never reached.
int zoo_grid_cell_at(int x, int y);
