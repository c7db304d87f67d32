// Rotors, as the rest of the program sees them.
#pragma once

// Set while rotors act on the link.
extern int rotors_on;
// Moves or pulls the beads attached to rotors; once per relaxation step while rotors_on.
void apply_rotors();
