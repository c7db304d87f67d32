// Flags and counters of the relaxation, clusters and proximity map, as the rest of
// the program sees them.
#pragma once

namespace physics {
// The anchor force copies the bead positions as its targets while this is 0.
extern int anchors_captured;
// Bead moves refused by the collision test in the current relaxation step.
extern int rejected_move_count;
// Set while the proximity-map window is open.
extern int proximity_map_window_open;
}  // namespace physics

// Recomputes the map (physics/proximity_map.h); the store's after-edit sequence calls it
// while the window is open.
void refresh_proximity_map(int option);
// Recomputes the map; the relaxation step calls it once per step while the window is open.
void compute_proximity_map();

// Moves clustered bead p (flag k > 0) one relaxation step: its force becomes the sum of
// the spring forces toward the beads flagged -k and the repulsion of every other bead
// whose flag is not k; it then moves by the integrator in force, without a collision
// test, and its force is cleared.
void cluster_move(int p);
// The cluster pass of the relaxation step: in bead order, every member moves by
// cluster_move and every neighbour (negative flag) by the move function under its own
// force, which is then cleared; nothing while cluster_count is 0.
void run_cluster_pass();
