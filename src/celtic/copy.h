// Copying the traced design into the link: one closed component per path.
#pragma once

// Traces the design and replaces the link with its paths: bead 2k of a component is
// point k of its path, bead 2k + 1 the midpoint to the next point, lifted 0.3 along the
// cell normal over a crossing and lowered under one. Nothing changes when the trace
// fails, when nugatory crossings are refused and found, when a path is shorter than
// celtic_smallest, or when the store has no room (asked before the link is deleted).
// Then runs the after-copy actions of celtic_copy_actions.
void copy_celtic_knot_to_Plexorum_arena();
