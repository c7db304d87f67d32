// The crossing list of the current projection, as the link's transforms see it.
#pragma once

#include <cstdio>
#include <vector>

#include "model/vector.h"

// The worker of `crossing`: checks the limits, finds the crossings of the current
// projection and lists them in creation order, one line each ("%d %d %d %d %f %f %f %f
// %f %d\n": id, spare, under bead, over bead, under position, over position, x, y, label
// angle, sign), to the file when there is one (after a first line with the bead and
// component counts) and to the output when print is set. For id >= 0 the projected
// position (x, y) of crossing id is returned; when there is no such crossing "no crossing
// with that ID number" is reported (not an error) and the result is false. False too
// when the limits fail. The crossings are freed afterwards.
bool crossing_info(int print, int id, double* x, double* y, FILE* file);

// One crossing of the list that the constructions place things at: the point (x, y, 0)
// of the projection, the label angle (radians), the sign and a second integer (0).
struct CrossingListNode {
    Point point;
    double label_angle;
    int sign;
    int second;
};
// Checks the limits, finds the crossings of the "z" projection whatever the projection
// setting (which is restored afterwards) and appends one node per crossing in creation
// order. False, with nothing appended, when the limits fail.
bool build_crossing_list(std::vector<CrossingListNode>& list);
