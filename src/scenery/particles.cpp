#include "core/commands.h"

void register_particle_commands() {}

#include "scenery/particles.h"

int particles_on = 0;

// Placeholder body: particles come with their own module.
void advance_particles() {}
