// Flags and counters of the relaxation, clusters and proximity map, as the rest of
// the program sees them.
#pragma once

// The anchor force copies the bead positions as its targets while this is 0.
extern int anchors_captured;
// Bead moves refused by the collision test in the current relaxation step.
extern int rejected_move_count;
// Number of bead clusters (their per-bead bytes are the store's bead_flags).
extern int cluster_count;
// Set while the proximity-map window is open.
extern int proximity_map_window_open;

// Clears the map's pick counter and recomputes the map.
void refresh_proximity_map(int option);
