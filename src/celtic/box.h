// The box builder: the faces of a box [-a, a] x [-b, b] x [-c, c] chosen by a six-bit
// mask (16 z+, 32 z-, 1 x+, 2 x-, 4 y+, 8 y-), each cut into squares of side 2, linked
// across the box's edges, handed to the designer as a Mesh stream.
#pragma once

#include <string>
#include <vector>

#include "celtic/cells.h"

// The most cells the box and the star builders make (a design beyond it would take
// gigabytes and minutes to match up).
constexpr long long kMostBuiltCells = 1000000;

// The Mesh stream of the box's cells ("number of cells is %d" is printed); one of no
// cells after "!Hideous values for parameters." for a size not positive, an empty mask
// or more than kMostBuiltCells cells.
std::string build_celtic_box_stream(int a, int b, int c, int mask);

// Builds the box as the design; a mask of 0 or less means every face. false when the
// box or the stream read was refused (the design stays).
bool build_celtic_box(int a, int b, int c, int mask);

// The rows x columns cells of the quadrilateral p0 p1 p2 p3 appended to the list (with
// their corners and indices only): rows from the p3-p2 side towards p0-p1, columns from
// p3/p0 towards p2/p1, the fractions in single precision.
void add_celtic_face_cells(const Point (&p)[4], int rows, int columns, std::vector<CelticCell>& out);
