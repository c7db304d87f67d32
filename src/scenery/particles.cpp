#include "scenery/particles.h"
#include "core/commands.h"
#include "render/knot_drawer.h"

// A layer of every frame: it moves and draws the particles while they are on.
static void particle_layer() {
    if (particles_on == 1) advance_particles();
}

void register_particle_commands() {
    single_purpose_layers().add("particles", KnotLayer{0, particle_layer}, kLayerParticles);
}

#include "scenery/particles.h"

int particles_on = 0;

// Placeholder body: particles come with their own module.
void advance_particles() {}
