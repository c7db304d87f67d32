// The pieces the edit overlay's routines share: lines of text at the overlay's two
// cursors, highlight solids, and the previews and markers drawn beside the tools.
#pragma once

#include "model/vector.h"

// The mouse button is up (the help lines say "Click to ...").
bool overlay_mouse_up();
// The size of a highlight solid: twice `bradius` while beads are drawn, otherwise from
// the cylinder radius; times the select scale.
double overlay_highlight_size();
// An information line at the top left (15 pixels below the last), and a help line
// centred near the bottom (only while the "help text" flag is set).
void draw_info_line(const char* text);
void draw_help_line(const char* text);
// An icosahedron of that size and colour at the point.
void draw_overlay_solid(const Point& p, double size, double r, double g, double b);

// While a join candidate exists: its help line, a green line between the two ends and
// green solids at both.
void draw_join_highlight();
// A fan of triangles of the radius at the point, from the unit direction d1 to d2.
void draw_angle_fan(double radius, const Point& point, const Point& d1, const Point& d2);
// The bead relaxation pulls (red) and, in select mode, its drag target (yellow) with
// the line between them; false when no bead is grabbed.
bool draw_grabbed_bead_and_target(bool target_as_cube);
// The two handles of the utility sphere beside its x and y points.
void draw_utility_sphere_handles();
// The pair of beads or edges the proximity map picked.
void draw_proximity_pair();
// The tube of component c as lines around it, in the highlight colour.
void highlight_hovered_component(int c);
// The tool overlays of adding loops, the worm pivot and the ray drags.
void register_tool_preview_overlays();

namespace ui {
// The packed colour (0xAABBGGRR) of the hovered component's highlight in select mode.
extern unsigned int hover_highlight_colour;
}  // namespace ui
