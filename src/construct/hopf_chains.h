// Links from simple pieces: Hopf fibres (stereographic images of the circles over
// points of the 2-sphere), necklaces of linked rings, and random equilateral
// polygons of opposite edge pairs.
#pragma once

#include <vector>

#include "core/commands.h"
#include "model/vector.h"

// The nbeads beads of the Hopf circle over the sphere point of polar angle theta and
// azimuth phi (radians): bead i with t = 2 pi i / nbeads is m (sin(theta/2) cos(phi + t),
// sin(theta/2) sin(phi + t), cos(theta/2) cos t), m = 2 / (1 - sin t cos(theta/2)).
// False (with a report, nothing written) for the circle of the pole, which runs
// through infinity, or any bead that is not finite.
bool hopf_circle_beads(double theta, double phi, int nbeads, std::vector<Point>& out);

// What `hopf` makes its circles from: each bead of the link (replacing it), the
// spherical angles a, b (degrees), or the point (a, b, c) by its spherical angles.
enum class HopfForm { every_bead, angles, point };
// One circle of N-torus beads (honours new), or one circle for each bead of the link.
// Every circle is checked before anything is deleted.
void construct_hopf_circle(HopfForm form, double a = 0, double b = 0, double c = 0);

// One closed ring of n beads about the centre in the plane normal to `normal`:
// appended directly (record, neighbours, counts); colouring and the after-edit reset
// are the caller's. The caller has reserved the room.
void construct_ring(const Point& centre, const Point& normal, int n, double radius);
// `chain` [NRINGS [NBEADS [HALFTWISTS [ANGLE]]]]: a necklace of rings of radius
// 2 d-chain D-chain sin(pi / NRINGS) centred on the circle of radius D-chain (the
// command's defaults: 12 rings of 9 beads, no half-twists, angle 0 degrees).
void construct_ring_chain(int nrings, int nbeads, double halftwists, double angle);

// The closed polygon of `hedgehog`: npairs random unit directions, each stepped once
// forwards and once backwards by length, in a random order; out gets 2 npairs
// vertices from the origin (the closing edge is the first step).
void hedgehog_walk(Point* out, int npairs, double length);
// `hedgehog` [N [LENGTH]]: N vertices (N-torus when not given), LENGTH 1 when not given.
void construct_hedgehog(int nvertices, double length);

DECLARE_COMMAND_HANDLER(hopf_command);
DECLARE_COMMAND_HANDLER(chain_command);
DECLARE_COMMAND_HANDLER(hedgehog_command);
