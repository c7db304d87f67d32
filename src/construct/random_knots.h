// Random test material: polygons of uniformly random vertices in a box or an ellipsoid,
// freely jointed chains, self-avoiding walks with Gaussian steps, random braid words for
// `braid` and random tangle-calculator programs. Every number comes from the program's
// generator, so a `seed` repeats them.
#pragma once

#include <string>

#include "core/commands.h"

namespace construct {

// Runs a tangle-calculator program and builds its link; filled by the tangle calculator
// when it registers its commands. Empty: `random tangle' reports that the calculator is
// not available.
extern bool (*random_tangle_runner)(const char* program);

}  // namespace construct

void set_random_tangle_runner(bool (*runner)(const char* program));

// The box of a uniform random polygon.
struct RandomBox {
    double low[3];
    double high[3];
};
// A closed polygon of n uniformly random vertices in the box (letter 'e': inside the
// ellipsoid the box holds). False after a report.
bool construct_uniform_random_knot(char letter, int n, const RandomBox& box);
// An open chain of n beads from the origin, each edge `length` in a random direction.
bool construct_freely_jointed_chain(int n, double length);
// An open self-avoiding walk of up to n beads with steps of mean + sigma g.
bool construct_gaussian_walk(int n, int attempts, double mean, double sigma);
// The random braid line ("braid -str N " and the letters), freely reduced; empty when
// nothing is to be built (after a report when the numbers are too large).
std::string random_braid_line(int strings, int length);
// The random tangle-calculator program.
std::string random_tangle_program();

// Registers `random,rand` (called by register_construct_commands).
void register_random_commands();
