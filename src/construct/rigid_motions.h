// Rigid motions of the link, as the rest of the program sees them.
#pragma once

// Translates the link so that a centre lies at the origin; the option "mass" takes
// the centre of mass (the mean of the bead positions). Nothing happens without beads.
void centre_link(const char* option);
