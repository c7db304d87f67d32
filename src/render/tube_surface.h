// Tube surfaces: a component becomes a tube of circular cross-section swept along a
// cubic Bezier path through its beads. Every sample of the path gets a ring of
// `nsegments` points around it; consecutive rings are joined by quads that leave
// through the drawing hooks (drawing_hooks.h), each counted in `par-Npoly`.
//
// Per component the knot drawer sets tube_angle_step and tube_arc_parameter, zeroes
// `par-Npoly`, calls set_surface_pass(1) and then, for a closed component,
// add_bezier_tube_rings for every bead followed by close_tube_seam.
#pragma once

#include "model/vector.h"

namespace render {
// Ring arrays, max_nseg + 1 entries each (set_max_nseg reallocates them): the ring
// just built, the ring before it and a ring kept for an end cap.
extern Point* ring_points;
extern Point* ring_normals;
extern Point* previous_ring_points;
extern Point* previous_ring_normals;
extern Point* cap_points;
// cos and sin of 2 pi i / n for i = 0..n, n = ring_table_sides.
extern double* ring_cos_table;
extern double* ring_sin_table;
// Sides the ring tables were computed for (the applied `nsegments`).
extern int ring_table_sides;

// Radius of the ring being built (set by compute_tube_radius), the running parameter
// along the tube (0 at each component's start, advanced by tube_angle_step per ring),
// and the ring offset the closing seam chose.
extern double tube_radius;
extern double tube_arc_parameter;
extern double tube_angle_step;
extern int tube_seam_offset;
}  // namespace render

// Frees and allocates the ring arrays and tables, zeroed, for sides + 1 entries.
void allocate_tube_ring_arrays(int sides);
// Recomputes the ring tables for `nsegments` (kept within 2..max_nseg).
void compute_cross_section_table();

// With 1: the next sample starts a new tube (it only records the start point).
void set_surface_pass(int pass);
// The `ncurve` samples of one bead's path segment, from the midpoint of the edge
// (previous, bead) towards the midpoint of (bead, next), fed to add_tube_sample.
void add_bezier_tube_rings(int bead, int previous, int next);
// The same for a point p between two neighbours that need not be beads.
void add_bezier_tube_rings_through(const Point& previous, const Point& p, const Point& next);
// Builds the ring at p and joins it to the previous ring. A sample equal to the one
// before is skipped (reported, with drawing switched off, while `PanicAllow` is set).
void add_tube_sample(const Point& p);
// Joins the last ring of a closed component (drawing_component) to its first ring,
// through one more ring at the start point, and measures the seam twist into the
// parameters `best twist` and `test twist`.
void close_tube_seam();

// The Frenet-frame tube: begin with the number of rings to draw, then feed samples;
// the first three samples only warm the frame up.
void begin_frenet_tube(int rings);
void add_bezier_frenet_rings(int bead, int previous, int next);
void add_frenet_sample(const Point& p);

// The point of the bead's Bezier path segment at parameter t (0 and 1 are the edge
// midpoints).
Point bezier_tube_point(int bead, int previous, int next, double t);
Point bezier_tube_point_through(const Point& previous, const Point& p, const Point& next, double t);
