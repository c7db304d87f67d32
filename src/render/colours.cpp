#include "render/colours.h"

// The colour database is not loaded yet: no specification is understood, quietly.
int parse_colour_spec(const char*, int*, int*, int*, int*) { return 0; }
