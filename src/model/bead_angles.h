// Angles at beads of the current link.
#pragma once

// The angle in degrees between the unit vectors from the bead to its next and to its
// previous bead: 180 for a straight chain, 0 when they coincide.
double bead_edge_angle(int bead);
