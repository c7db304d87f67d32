// The star builder: n kite-shaped sectors around the origin, each cut into a x a cells,
// linked where two cells run an edge in opposite directions, handed to the designer as
// a Mesh stream.
#pragma once

#include <string>

// The Mesh stream of the star ("number of cells is %d" is printed); empty after "!bad
// value for parameter" for fewer than three sectors, a size below 1, more than a million
// cells, a scale not positive, a reach beyond a million or an angle not finite. The kites reach out to a x s;
// phi0 is the first sector's angle in radians.
std::string build_celtic_star_stream(int sectors, int size, double scale, double phi0);

// Builds the star as the design; false when it or the stream read was refused (the
// design stays).
bool build_celtic_star(int sectors, int size, double scale, double phi0);
