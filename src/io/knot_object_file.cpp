#include "io/knot_object_file.h"

// Placeholder bodies: the binary knot format comes with the knot-file code. Until then
// nothing is read or written, and both say so by failing.
bool read_knot_object_file(FILE*, BKnot&) { return false; }
bool write_knot_object_file(FILE*, Knot&, int) { return false; }
