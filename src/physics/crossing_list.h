// The crossing list of the current projection, as the link's transforms see it.
#pragma once

#include <cstdio>

// Finds the crossings of the "z" projection (edges of the current link whose xy images
// cross, in the order the pairs of non-adjacent edges are visited) and, for id >= 0,
// gives the projected position (x, y) of crossing id. False when crossings cannot be
// computed ("!nothing loaded"; an open component: "!component #%d is not closed"; fewer
// than three beads: "!component #%d has too few vertices") or when there is no crossing
// with that id ("no crossing with that ID number", not an error). Printing and the file
// form of the list are not built yet: print must be 0 and file null.
bool crossing_info(int print, int id, double* x, double* y, FILE* file);
