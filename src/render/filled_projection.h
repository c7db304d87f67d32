// The filled projection of the closed components (drawing-mode letter E): every closed
// component is projected onto the plane through the origin perpendicular to the view
// direction, the projections together form one polygon with one contour each, and the
// GLU tessellator fills it by the chosen winding rule, unlit and shifted by an offset
// (22 units behind the knot by default). `tess` sets the rule, the offset and the colour.
#pragma once

#include <deque>

#include "core/commands.h"
#include "model/vector.h"

namespace render {
// Winding rule index: 0 odd, 1 non zero, 2 positive, 3 negative, 4 abs >= 2.
extern int tess_winding_rule;
extern Point tess_offset;
extern Point tess_colour;
// When set, each bead's vertex of the fill takes its component's colour (smooth
// shading blends them across a region; a crossing keeps the colour before it).
extern int tess_use_component_colours;
// The vertices the tessellator creates where contours cross, in the order it asked for
// them; emptied at the start of each fill. A deque, so that growing it never moves a
// vertex the tessellator already holds.
extern std::deque<Point> tess_combine_vertices;

// Offered everything the fill hands to GL, first (also without graphics, when the fill
// then only tessellates): each begin with its primitive and a null vertex, then each
// vertex with the primitive it belongs to. Null normally; tests watch the fill with it.
extern void (*fill_observer)(unsigned int primitive, const double* vertex);
}  // namespace render

// The layer (knot drawer, drawing-mode bit 0x20000).
void draw_projection_fill();
// Sets the winding rule by index: outside 0..4 reports "bad value (should be from 0
// to 4)" and changes nothing; otherwise prints "tessellation mode set to `NAME'".
void set_tessellation_mode(int index);
// Offset (0, 0, -22), rule odd, colour black, component colours off; the tessellator
// is deleted, so the next fill starts afresh.
void reset_tessellation_defaults();

// `tess N | rule N | offset [Z | X Y Z] | colour COLOUR|last | reset`.
DECLARE_COMMAND_HANDLER(tess_command);
