// Particles: points released at the first beads of the components that drift with the
// beads' velocities and vanish after their lifespan.
#pragma once

#include "model/vector.h"

struct Particle {
    Point position;
    Point velocity;
    double birth = 0;     // program-clock seconds
    double lifespan = 0;  // seconds
    double value = 0;
    double last_update = 0;
};

namespace scenery {
// 1 while the particles move and are drawn in every frame.
extern int particles_on;
// The lifespan of new particles in seconds (22 at start).
extern double particle_lifespan;
}  // namespace scenery
// The living particles, oldest first.
int particle_count();
const Particle& particle_at(int k);

// Frees every particle and switches them off.
void clear_particles();
// A particle at the first bead of every component, with that bead's velocity, born at
// `now`; switches the particles on.
void release_particles_at_ends(double now);
// Drops the particles whose lifespan has passed at `now` and moves the others by
// velocity x (now - last update) x 102.2.
void age_and_move_particles(double now);
// One frame: ages and moves the particles on the program clock and draws them as points.
void advance_particles();
