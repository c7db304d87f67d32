// Small measures of the current link that change nothing in the store: how often the
// link pierces a sphere about the origin, how its beads fall into the eight octants,
// the Hausdorff distance of two components, and a character picture seen along z.
#pragma once

#include <cstdio>
#include <string>

// The number of times the link's edges pass through the sphere of radius r about the
// origin: an edge with one end inside and one outside counts once, an edge with both
// ends outside that passes closer than r counts twice. With `points` open every
// crossing of the sphere is written to it as "%f %f %f\n" (found by bisection).
int count_sphere_piercings(double r, FILE* points);

// Bead counts per octant, octant = (z < 0) + 2 (y < 0) + 4 (x < 0), of the beads at
// distance r or more from the origin; returns their total.
int count_beads_by_octant(double r, int counts[8]);

// max(h(i, j), h(j, i)), h(i, j) the largest distance from a bead of component i to
// the nearest bead of component j.
double component_hausdorff_distance(int i, int j);

// The picture of `ascii` as width x height characters, row by row (top row, largest
// y, first), each row followed by "\n"; beads of larger z overwrite those below them.
// The square -10.22 .. 10.22 in x and y fills the picture.
std::string ascii_link_picture(int width, int height);
namespace physics {
// Degrees subtracted from each edge direction before it picks its character (`ooo`).
extern double ascii_direction_offset;
}  // namespace physics

// Prints "not implemented (202002)" (the developer `test` command's stub).
void report_not_implemented();
