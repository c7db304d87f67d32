// Lorenz knots: open components sampled from orbits of the Lorenz system by explicit
// Euler steps, continuing the orbit from one construction to the next, with a ring
// buffer of recent orbit points and a search for nearly closed stretches.
#pragma once

#include <vector>

#include "core/commands.h"
#include "model/vector.h"

struct LorenzSettings {
    Point current{1, 0, 0};  // each orbit starts here and leaves its last point here
    double sigma = 10, b = 2.666666666, r = 28;
    double dt = 0.001;
    int skip = 20;         // Euler steps between beads
    Point offset{};        // subtracted from every bead (not from the orbit)
    long long trials = 0;  // search trials so far (`nlorenz count`)
};
namespace construct {
extern LorenzSettings lorenz;
// The ring buffer of the most recent orbit points (empty until `nlorenz buffer`).
extern std::vector<Point> lorenz_buffer;
extern size_t lorenz_buffer_position;
}  // namespace construct

// `nlorenz search` NTRIALS NBEADS TOL: orbits of NBEADS beads one after another until
// the gap between the first and last bead is below TOL, replacing the link.
void search_closed_lorenz_orbit(int ntrials, int nbeads, double tol);

DECLARE_COMMAND_HANDLER(nlorenz_command);
