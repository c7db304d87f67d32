#include "core/registration.h"
#include "core/commands.h"
#include "scenery/particles.h"
#include "render/knot_drawer.h"

void register_particle_commands() {
    // drawn at every frame while the particles are on
    single_purpose_layers().add(
        "particles", KnotLayer{0, [] { if (particles_on == 1) advance_particles(); }}, kLayerParticles);
}

#include "scenery/particles.h"

int particles_on = 0;

// Placeholder body: particles come with their own module.
void advance_particles() {}
