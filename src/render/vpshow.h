// Viewport objects: flat drawings laid over the view window in window-fixed
// coordinates, independent of the view rotation and zoom: a square grid, or a list of
// line-drawing commands built with `vpshow`.
//
// The drawing space spans -W to W and -H to H for a viewport of W x H pixels, so one
// pixel is two units. Coordinates are kept as typed and evaluated again whenever the
// viewport size changes: "p50" is a percentage of the window, "<20" 20 pixels from the
// left or bottom edge, ">20" 20 pixels from the right or top, a plain number units about
// the centre.
#pragma once

#include <string>
#include <vector>

#include "core/commands.h"

enum ViewportObjectsMode { kViewportObjectsNone = 0, kViewportObjectsGrid = 1, kViewportObjectsDraw = 2 };
namespace render {
// The kind of viewport objects drawn every frame.
extern int viewport_objects_mode;
}  // namespace render

enum ViewportObjectKind { kViewportMove = 1, kViewportLine = 2, kViewportColour = 3, kViewportWidth = 4 };

struct ViewportObject {
    // x and y of a point; red, green, blue; or the line width in a
    double a = 0, b = 0, c = 0;
    // the coordinate texts as typed, or the colour specification in x_text
    std::string x_text, y_text;
    int kind = kViewportMove;
};

const std::vector<ViewportObject>& viewport_objects();

// A coordinate text in a drawing space of half-extent d (the viewport's width or height
// in pixels). A text without a number (or none, or one out of range) is 0, the centre.
double viewport_coordinate(const char* text, double d);
// The same against the extents of the last evaluation, horizontal or vertical.
double evaluate_viewport_coordinate(const char* text, bool horizontal);
// Evaluates every object when the viewport size differs from the one of the last
// evaluation (or after `vpshow draw`); new objects keep 0 until then.
void refresh_viewport_objects(double width, double height);

namespace render {
// Draws the square grid in the viewport's drawing space, already scaled: major and
// minor divisions, half-size. The plain default draws white major and grey minor lines.
extern void (*viewport_grid_drawer)(int major_divisions, int minor_divisions, double half_size);
}  // namespace render

// The frame's step, after the specials.
void draw_viewport_objects();
// Empties the list and hides it (the reset hook of the first `vpshow`).
void reset_viewport_objects();

DECLARE_COMMAND_HANDLER(vpshow_command);
