// The force terms of the relaxation and the pair-force routines other modules reuse.
//
// Every term adds its contribution into bead_forces; the step zeroes the array and
// calls the terms whose switch parameters are on. All use the coefficients of the
// step (relax_mech, relax_elec, relax_elec_exponent; physics/relaxation.h).
//
// Two laws recur:
//   spring law on d:    F = d * (0 when |d|^2 < 0.01, else mech |d|^2)   (no rest length)
//   repulsion law on d: F = d * elec / max(0.01, |d|^2)^e               (|F| = elec / |d|^power)
#pragma once

#include "model/vector.h"
#include "physics/force_inputs.h"

// ---------------------------------------------------------------------------
// State

namespace physics {
// One anchor target per bead (anchor_capacity entries; may be bead_scratch_vectors
// when the table could not be allocated). Whether they are set is anchors_captured
// (physics/relaxation_state.h), which every edit of the store clears.
extern Point* anchor_positions;
extern int anchor_capacity;
// Unit direction of gravity, (0, -1, 0) at start.
extern Point gravity_direction;
// Called when set_anchors_from_positions takes new anchors (the drawing code marks
// the frame dirty when it shows them); none until it is installed.
extern void (*anchors_taken_hook)();
}  // namespace physics

// ---------------------------------------------------------------------------
// Terms (each adds into bead_forces)

void add_anchor_forces();
void add_mech_forces();
void add_amech_forces();
void add_thermal_forces();
void add_elec_forces();
void add_aelec_forces();
void add_gravity_forces();
void add_bend_forces();
void add_end_forces();
void add_tangent_forces();
void add_symmetry_forces();
void add_pull_force();
void add_drag_force();
void add_velocity_damping();

// ---------------------------------------------------------------------------
// Pair forces (the force on the first bead or point)

// Spring law on position(b) - position(a).
void hooke_spring_force(int a, int b, Point& out);
// Spring law on q - p.
void hooke_force_between_points(const Point& p, const Point& q, Point& out);
// Power-law spring with rest length spring-length on position(b) - position(a).
void anharmonic_spring_force(int a, int b, Point& out);
// Repulsion law on position(a) - position(b).
void coulomb_repulsion_force(int a, int b, Point& out);
// The beads as the cluster force reads them: positions and cluster bytes (as doubles),
// one array each, count entries.
struct ClusterForceView {
    const double *x, *y, *z, *flag;
    int count;
};
// The force on point p of a member of cluster k: the spring law toward every bead
// whose cluster byte is -k plus the repulsion of every bead whose byte is not k.
void cluster_force_at_point(const Point& p, int k, const ClusterForceView& beads, Point& out);
// Sum over all beads i of the repulsion law on position(i) - p.
void electrostatic_field_at_point(Point& out, const Point& p);
// elec / sqrt(max(0.01, |p - q|^2)).
double coulomb_pair_magnitude(const Point& p, const Point& q);
// The symmetry interaction of segment p0-p1 on segment q0-q1: out_q0 and out_q1 are
// overwritten with the forces on q0 and q1. Coinciding midpoints and segments of zero
// length interact with nothing (both outputs zero, value 0). Returns the pair's
// value when want_value is set (else 0).
double symmetry_pair_force(const Point& p0, const Point& p1, const Point& q0, const Point& q1, Point& out_q0,
                           Point& out_q1, bool want_value);

// Makes sure the anchor table holds bead_count entries, marks the anchors as set and
// copies every bead's position into its anchor (prints "setting anchors..." when
// verbose).
void set_anchors_from_positions();
// Allocates the anchor table for bead_count beads when it is smaller (false when the
// spare per-bead array had to stand in).
bool ensure_anchor_table();
