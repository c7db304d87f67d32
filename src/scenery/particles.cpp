/*
 * Keeps one vector of drifting points and gives it a command, a per-frame layer and a few
 * functions for other code. Releasing copies a bead's position and velocity into a particle, so
 * later motion of the link does not steer it. In each frame the layer checks particles_on, drops
 * what has expired, moves the rest by the time since their own last update, and draws them if
 * graphics are on.
 */
#include "scenery/particles.h"

#include <GL/gl.h>

#include <vector>

#include "core/commands.h"
#include "core/options.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "render/knot_drawer.h"

using namespace scenery;

namespace scenery {
int particles_on = 0;
double particle_lifespan = 22;
}  // namespace scenery

namespace {

std::vector<Particle> particles;

// A layer of every frame: it moves and draws the particles while they are on.
void particle_layer() {
    if (particles_on == 1) advance_particles();
}

// `particles [init | ends | lifespan S]`; other words are ignored.
COMMAND_HANDLER(particles_command) {
    if (nargs < 1) return;
    switch (match_option(words[1], {"init", "ends", "lifespan"})) {
        case 0: clear_particles(); break;
        case 1: release_particles_at_ends(program_clock_seconds()); break;
        case 2: particle_lifespan = doubles[1]; break;
        default: break;
    }
}

}  // namespace

int particle_count() { return static_cast<int>(particles.size()); }
const Particle& particle_at(int k) { return particles[static_cast<size_t>(k)]; }

void clear_particles() {
    particles.clear();
    particles_on = 0;
}

void release_particles_at_ends(double now) {
    for (int c = 0; c < model::component_count; c++) {
        const int b = model::component_table[c].first_bead;
        if (b < 0 || b >= model::bead_count) continue;
        Particle p;
        p.position = model::bead_positions[b];
        p.velocity = model::bead_velocities[b];
        p.birth = now;
        p.last_update = now;
        p.lifespan = particle_lifespan;
        particles.push_back(p);
    }
    particles_on = 1;
}

void age_and_move_particles(double now) {
    // A particle born at 10 with lifespan 22 goes once now reaches 32. Expired ones are erased
    // before the move, and the rest keep their order, oldest first.
    std::erase_if(particles, [now](const Particle& p) { return now - p.birth >= p.lifespan; });
    for (Particle& p : particles) {
        // An update 0.01 seconds after the last gives dt = 1.022, so a velocity of 2 moves the
        // point by 2.044.
        const double dt = (now - p.last_update) * 102.2;
        p.position = Point{p.position.x + p.velocity.x * dt, p.position.y + p.velocity.y * dt,
                           p.position.z + p.velocity.z * dt};
        p.last_update = now;
    }
}

void advance_particles() {
    age_and_move_particles(program_clock_seconds());
    if (!core::graphics_on) return;
    glDisable(GL_LIGHTING);
    glBegin(GL_POINTS);
    for (const Particle& p : particles) glVertex3d(p.position.x, p.position.y, p.position.z);
    glEnd();
    glEnable(GL_LIGHTING);
}

void register_particle_commands() {
    register_command("particles", particles_command);
    single_purpose_layers().enter("particles", KnotLayer{0, particle_layer}, kLayerParticles);
}
