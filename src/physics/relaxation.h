// Relaxation runs and the collision state of the link.
#pragma once

// Non-zero while relaxation steps remain; clearing it stops a running relaxation at
// its next step.
extern int relaxation_running;

// True when no edge of the link comes closer than the parameter close to an edge it
// does not share a bead with (open ends have their single edge).
bool is_position_safe();
// True with fewer than two components; otherwise false as soon as two components'
// bounding spheres (centroid, largest bead distance from it) overlap.
bool components_separated();
