// The proximity map: the distances between every two beads (or edges) of the link, kept
// as a packed triangle, coloured by one of five colour functions and shown in a window
// of its own, where the mouse zooms, pans, turns and picks a cell and the keys move the
// pick. The `map` command drives it and writes the matrix as CSV or PPM.
//
// The computation, the settings and the handling of the window's input live here; the
// window itself belongs to the window layer, which fills proximity_map_window at
// start-up (without it, and without graphics, no map window opens).
#pragma once

#include <cstddef>
#include <vector>

// ---------------------------------------------------------------------------
// What is measured

// Kinds of distance (bit values): edge to edge, bead to bead, the lattice distance of
// two beads, and the bead distance weighted by how far the two tangents are from
// parallel.
constexpr int kMapEdges = 1, kMapBeads = 2, kMapLattice = 4, kMapAngle = 8;
namespace physics {
extern int proximity_map_kind;
}  // namespace physics
// "edges", "beads", "lattice" or "angle": the name of a kind, by its bit index.
const char* proximity_kind_name(int kind);
// The bit index of a kind (0 for anything that is no kind).
int proximity_kind_index(int kind);

// The distance of items i and j of the link under the kind, in full precision.
double proximity_pair_distance(int kind, int i, int j);

namespace physics {
// The matrix of the last computation: the pairs (i, j), i <= j, by rows in packed order
// (row i holds (i, i) .. (i, n-1)); n = proximity_map_size, 0 before the first one.
// Single precision values for the kinds edges, beads and lattice, doubles for angle.
extern std::vector<double> proximity_matrix;
extern int proximity_map_size;
}  // namespace physics
inline size_t proximity_matrix_index(int n, int i, int j) {
    if (i > j) {
        const int t = i;
        i = j;
        j = t;
    }
    return (size_t)i * n - (size_t)i * (i - 1) / 2 + (size_t)(j - i);
}
// The stored value of the pair; 0 outside the matrix.
double proximity_matrix_value(int i, int j);

namespace physics {
// More beads than this stop the computation; the count last reported (-1: none).
extern int map_bead_limit;
extern int map_limit_reported_count;
}  // namespace physics

// Recomputes the map: nothing below four beads; over the limit a report, once per bead
// count; otherwise a redisplay of the map window is asked for, the matrix is
// reallocated (and the pick cleared) when the bead count changed, and filled.
void compute_proximity_map();
// refresh_proximity_map and proximity_map_window_open: physics/relaxation_state.h.

// ---------------------------------------------------------------------------
// Colours

namespace physics {
extern double map_clamp_distance;  // cldist
extern double map_hue_start;       // degrees
extern double map_hue_range;       // degrees
extern double map_band_step;       // M
extern int map_band_count;         // steps
extern double map_band_centre;     // D
extern double map_band_width;      // W
// The colour function (0..4) and its panel radio value 1 << heatmap.
extern int map_heatmap;
extern int map_heatmap_radio;
}  // namespace physics

// Red, green and blue in 0..1 of a distance under the current colour function.
void proximity_map_colour(double value, double* red, double* green, double* blue);

// ---------------------------------------------------------------------------
// The view of the map, the window and the pick

namespace physics {
extern double map_offset[2];
extern double map_angle;  // degrees
extern double map_scale;
extern int map_shift[2];  // set by `map shift`, not used otherwise
extern int map_on_top;    // raise the window at every redisplay
// Size of the map window at its last reshape, and the smaller side.
extern int map_window_width, map_window_height, map_window_side;

// The picked cell (first item, second item) and whether the view window highlights it.
extern int map_highlight;
extern int map_pick_x, map_pick_y;
}  // namespace physics
// Clears the pick and the mouse drag.
void reset_proximity_pick();

namespace physics {
// Set by every `map` command; the pop-up menus then offer the map's panel page.
extern int proximity_map_in_use;
}  // namespace physics

// The window of the map as the window layer provides it.
struct ProximityMapWindow {
    // Creates the window at (x, y) on the screen with that size, its title "Plexorum
    // Proximity Map", lighting off, black clear colour and the map's callbacks; false when
    // no window can be made.
    bool (*open)(int x, int y, int width, int height) = nullptr;
    // Moves and resizes the open window.
    void (*place)(int x, int y, int width, int height) = nullptr;
    // Destroys the window; false when its id is no window.
    bool (*close)() = nullptr;
    void (*post_redisplay)() = nullptr;
    void (*raise)() = nullptr;
    // The colour converters of the colour functions (hue in degrees, saturation, value
    // to red, green, blue): HSV and the sine colour function. Without them a colour is
    // the grey of its value.
    unsigned int (*hsv)(double* r, double* g, double* b, double h, double s, double v) = nullptr;
    unsigned int (*sine)(double* r, double* g, double* b, double h, double s, double v) = nullptr;
};
namespace physics {
extern ProximityMapWindow proximity_map_window;
}  // namespace physics

// Asks for a redisplay of the map window when it is open (raising it when map_on_top is
// set) and makes the view window current again.
void redisplay_proximity_map();
// The window layer tells that the window is gone (closed by the window manager).
void proximity_map_window_closed();
// The window layer tells the new size of the window.
void proximity_map_reshaped(int width, int height);
// The orthographic view of the unit square for a window of that size: x from x0 to x1,
// y from y0 to y1.
void proximity_map_projection(int width, int height, double* x0, double* x1, double* y0, double* y1);
// A window point (pixels from the lower left corner) in map coordinates, through the
// projection and the display transform.
void proximity_map_unproject(double x, double y, double* map_x, double* map_y);

// ---------------------------------------------------------------------------
// Input of the map window

// Special keys as the map window sees them.
enum class MapKey { kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kOther };
void proximity_map_special_key(MapKey key);
// A typed key; false when the key is not the map's (Escape), for the window layer to
// hand on to the command window.
bool proximity_map_key(unsigned char key);

// Mouse buttons and the modifier bits held at a press.
enum class MapButton { kLeft, kMiddle, kRight };
constexpr int kMapShift = 1, kMapControl = 2, kMapAlt = 4;
// Drag kinds: zoom, pan, turn, pick.
constexpr int kMapDragZoom = 1, kMapDragPan = 2, kMapDragTurn = 3, kMapDragPick = 4;
int proximity_map_drag_kind(MapButton button, int modifiers);
// A press at (x, y), y measured upwards from the bottom of the window; the press is then
// handled as a motion.
void proximity_map_press(MapButton button, int modifiers, int x, int y);
void proximity_map_release();
void proximity_map_motion(int x, int y);
namespace physics {
extern int map_dragging;
extern int map_drag_kind;
}  // namespace physics

// ---------------------------------------------------------------------------
// The control-panel page "map" (page 20), for the control panel to build

enum class MapPanelKind { kSlider, kIntegerSlider, kButton, kTitle, kRadio };
// What an object does besides running its command lines: a radio runs its format with
// the chosen item's value (kRadioValue, the bound variable takes the value) or with the
// item's number from 0 (kRadioItem, the bound variable takes 1 << number); the last
// button sets the knot drawing-mode bits to 18 when they are 1, else to 1, and redraws
// the view window. Sliders redisplay the map (redisplay_proximity_map) after a change.
enum class MapPanelAction { kNone, kRadioValue, kRadioItem, kToggleDrawingMode };
struct MapPanelObject {
    MapPanelKind kind;
    int flags;  // the slider's kind flags
    const char* text;
    double x, y, width, height;  // panel units; 0 for the default size
    double* value;               // a slider's or radio's binding
    int* int_value;
    double low, high;  // a slider's range
    int subpanel;
    // Command lines run by a button (separated by ";"), or the format a radio runs with
    // its value ("%d").
    const char* command;
    MapPanelAction action;
};
constexpr int kMapPanelPage = 20;
constexpr unsigned int kMapPanelPageMask = 1u << kMapPanelPage;
// The page's objects, in drawing order.
const std::vector<MapPanelObject>& proximity_map_panel_objects();
namespace physics {
// Set once the page has been built (at the first `map` command).
extern int map_panel_built;
}  // namespace physics

// Registers `map`.
void register_proximity_map_commands();
