// The designer's drawing board, apart from the window: its state, the flat projection of
// the view, hovering and pressing on grid lines, the keys, and the strokes of a frame.
// The window's callbacks (designer_window.cpp) hand their events on to these, and
// `celtic click` reaches the same code without a window.
#pragma once

#include <string>
#include <vector>

#include "model/vector.h"

namespace celtic {
// Set while the designer mode is in force (from showing the Celtic page to leaving it).
extern int designer_active;
// The designer's own view scale, kept between visits (negative until first set).
extern double designer_vscale;
// Held `a` or `i`: a click switches the hovered cell on or off.
extern int cell_toggle_mode;
// Held `i`: the hovered cell's marks are printed; the last index printed.
extern int cell_info;
extern int last_info_index;
// Toggled by `I`: cell indices and edge numbers drawn.
extern int cell_labels;
// Set while a button other than the left one drags the view.
extern int view_drag;
// The panel's symmetry choice (no operation reads it).
extern int celtic_symmetry;
// The hovered cell (-1 none), and whether the hover is on a primary edge or a spoke.
extern int hovered_cell;
extern int hover_on_primary;
extern int hover_on_secondary;
}  // namespace celtic

// What the designer does besides its own drawing and tracing; the window fills these
// when it registers (each may stay empty, then nothing happens).
struct CelticDesignerServices {
    void (*redisplay_view)() = nullptr;
    void (*redisplay_panel)() = nullptr;
    // Starts the idle stepping of `t` (it calls back celtic_idle_step), unless it runs.
    void (*start_idle_stepping)() = nullptr;
};
CelticDesignerServices& celtic_designer_services();

// The projection of the designer view for a window of w x h pixels: x in [-10a, 10a]
// and y in [-10, 10] for a = w / h above 1, else x in [-10, 10], y in [-10/a, 10/a];
// then the view's translation (trx, try) and scale vscale.
void set_celtic_view_size(int width, int height);
// The size last set (from the view window's record while none was set).
void celtic_view_size(int* width, int* height);
// Window pixels (origin at the bottom left) to the design plane and back.
Point celtic_window_to_design(double x, double y);
Point celtic_design_to_window(const Point& design);

// The hover under a design point (passive motion): the cell band in cell-toggle mode,
// else the first primary edge or spoke within its cell's tolerance.
void celtic_hover_at(const Point& design);
// A left press on what is hovered: a secondary breakline across a spoke, a primary one
// across an edge (both sides), or, in cell-toggle mode, the hovered cell switched. Then
// the trace when automatic.
void celtic_left_press();
void celtic_left_release();
// `celtic click X Y`: hover, press and release at the design point as the window's
// mouse would.
void simulate_celtic_click(double x, double y);

// A key of the designer; true when it changed show_grids.
bool celtic_designer_key(unsigned char key);
// A key released: ends cell info, and cell-toggle mode for `a` and `i`.
void celtic_designer_key_up(unsigned char key);
// One idle step of `t`: false once the path is done (the stepping then ends).
bool celtic_idle_step();

// The current path printed point by point (`p`).
void print_current_celtic_path();

// One frame of the designer as strokes: what is drawn, in order.
enum class CelticStrokeKind { lines, line_strip, line_loop, points };
struct CelticStroke {
    CelticStrokeKind kind = CelticStrokeKind::lines;
    Point colour;
    double width = 1;  // line width, or point size for points
    std::vector<Point> points;
};
struct CelticLabel {
    Point at;
    std::string text;
};
struct CelticFrame {
    std::vector<CelticStroke> strokes;
    std::vector<CelticLabel> labels;
};
// The layers of show_grids for the current design, hover and settings, with the z
// offsets of the layers and the hover highlights in the points.
CelticFrame build_celtic_frame();
