// The knot drawer: the default scene drawer, which draws every component of the link
// through the drawing hooks. For now it draws the smooth-tube layer of the closed
// components; the other layers, end caps and colouring come with the rest of the
// drawer.
#pragma once

// Component and bead whose geometry is being emitted (-1 outside a drawing); read by
// the ring builder, the per-bead colours and the exporters.
extern int drawing_component;
extern int drawing_bead;
// The range of components the smooth-tube layer draws (0 and 1000000000 normally);
// exporters narrow it to one component at a time.
extern int first_drawn_component;
extern int last_drawn_component;
// When set, each component's own tube radius replaces `sradius`.
extern int per_component_radii;
// Seconds since the last `timer start`, taken when each drawing starts (the radius
// word T).
extern double frame_timer_seconds;

// Draws one frame's worth of the link; clears `dirty` and `locdirty` at its end.
void draw_knot();
// Keeps `ncurve` within 1..ncur_limit and `nsegments` within 2..max_nseg, reporting an
// absurd `ncurve`, and recomputes the ring tables when either changed.
void check_tube_resolution();
// The smooth tube of one component through the ring builder (tube_surface.h).
void draw_component_smooth_tube(int c);
