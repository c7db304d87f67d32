// Particles, as the knot drawer sees them.
#pragma once

// 1 while the particles move and are drawn in every frame.
extern int particles_on;
// Moves the particles one step and draws them.
void advance_particles();
