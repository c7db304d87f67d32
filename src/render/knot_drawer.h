// The knot drawer: the default scene drawer, which draws every component of the link
// as a stack of layers chosen by the bits of knot_drawing_mode (materials.h): smooth
// tubes with end caps, the tube mesh, path tubes or the four-dimensional scene;
// plain or mitred cylinders; beads; then the marker and overlay layers, the velocity
// spheres and the force arrows. Geometry goes out through the drawing hooks; spheres
// and arrow heads are display lists. A frame clears `dirty` and `locdirty` at its end.
#pragma once

#include <string>

#include "core/commands.h"

// Component and bead whose geometry is being emitted (-1 outside a drawing); read by
// the ring builder, the per-bead colours and the exporters.
extern int drawing_component;
extern int drawing_bead;
// The range of components the smooth-tube layer draws (0 and 1000000000 normally);
// exporters narrow it to one component at a time.
extern int first_drawn_component;
extern int last_drawn_component;
// When set, each component's own tube radius replaces `sradius` (tubes) and `cradius`
// (cylinders).
extern int per_component_radii;
// Set once a component's own tube resolution (ncur, nseg) was changed: each component
// is then drawn with its own resolution.
extern int tube_resolution_set;
// Seconds since the last `timer start`, taken when each frame starts (the radius word T).
extern double frame_timer_seconds;

// Partial drawing (`head`): only the first beads of each component are drawn.
extern unsigned char partial_drawing_on;
extern int partial_drawing_beads;
// Timed growth: beads added per period, the period in seconds, the start on the
// program clock, and the command line run once every bead is drawn (empty for none).
extern double partial_growth_rate;
extern double partial_growth_period;
extern double partial_growth_start;
extern std::string partial_growth_command;

// Per tube: texture repeats per side and per sample, and the hue range of colouring
// along the tube (360 closed, open_component_hue_max open).
extern double texture_step_around;
extern double texture_step_along;
extern double tube_hue_range;

// Called with (0, -1) before the smooth tubes and (0, c) before each visible component
// while a Lua draw function is installed; null otherwise.
extern void (*lua_draw_hook)(int phase, int component);

// Draws one frame's worth of the link with the current GL state.
void draw_knot();
// Keeps `ncurve` within 1..ncur_limit and `nsegments` within 2..max_nseg, reporting an
// absurd `ncurve`, and recomputes the cross-section table; nothing when both equal
// the pair applied last.
void clamp_tube_resolution();
inline void check_tube_resolution() { clamp_tube_resolution(); }
// The smooth tube of one component through the ring builder (tube_surface.h): the
// bezier pieces of its beads, the end caps of an open component or the seam of a
// closed one; partial drawing cuts it short.
void draw_component_smooth_tube(int c);
// The plain (mitred false) or mitred cylinders along the edges of one component.
void draw_component_cylinders(int c, bool mitred);

// `head [init|off | tset [RATE [PERIOD [COMMAND]]] | tdraw | N]`.
COMMAND_HANDLER(head_command);
