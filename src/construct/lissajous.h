// Lissajous knots: closed curves whose coordinates are the torus profile's cosine of
// integer multiples of one angle, and the 2-mode variant with a mixed z coordinate.
#pragma once

#include "core/commands.h"

// `lissa` NX NY NZ [PHX PHY [N]]: (R cos(nx t + phx), R cos(ny t + phy), R cos(nz t))
// with R = R-torus and the profile's cosine, of nbeads beads (the command gives N-torus
// when N is not given; it refuses fewer than 3 arguments). Fewer than 10 beads are
// refused. Honours new.
void construct_lissajous_knot(int nx, int ny, int nz, int nbeads, double phi_x, double phi_y);
// `2lissa` NX NY NZ M [PHX PHY PHZ [N]]: z is the mean of R cos(nz t + phz) and
// R cos(m t); at least 3 beads (the command needs 4 arguments).
void construct_2mode_lissajous_knot(int nx, int ny, int nz, int m, int nbeads, double phi_x, double phi_y,
                                    double phi_z);

DECLARE_COMMAND_HANDLER(lissajous_command);
DECLARE_COMMAND_HANDLER(two_mode_lissajous_command);
