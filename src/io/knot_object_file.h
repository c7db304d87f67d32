// The binary knot format ("Plexorum 1.0"), read and written through the BKnot interface.
#pragma once

#include <cstdio>

class BKnot;
class Knot;

// Fills the knot from an open file positioned at a binary knot through the BKnot building
// operations; true only when the end section was reached.
bool read_knot_object_file(FILE* file, BKnot& knot);
// Writes the knot to an open file: mode 0 single-precision, 1 double-precision coordinates.
bool write_knot_object_file(FILE* file, Knot& knot, int mode);
