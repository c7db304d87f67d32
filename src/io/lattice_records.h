// Lattice polygons in io's files: the CUBE record belongs to the lattice library above
// io, which fills this slot from its registration function.
#pragma once

#include <cstdio>

#include "model/vector.h"

// Reads one CUBE record of a binary lattice sequence (tag included) into points, at
// most capacity of them, and sets *count; false at the end of the sequence or on a
// record it refuses. Null until the lattice library registers.
using CubeRecordReader = bool (*)(FILE* file, Point* points, int capacity, int* count);
namespace io {
extern CubeRecordReader cube_record_reader;
}  // namespace io
