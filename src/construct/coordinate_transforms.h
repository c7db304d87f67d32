// Coordinate transforms of the whole link in place: a radial polynomial in
// cylindrical coordinates, toroidal coordinates, a Legendrian lift of a front, placing
// the link on a face of an icosahedron, an angular stretch, a conformal planar map
// and stellation of each component.
#pragma once

#include <span>

#include "core/commands.h"

// The conformal map of the square onto the disc used by `trform conformal`: (a, b)
// to (x, y), with x never negative (the map folds the plane).
void square_to_disc_map(double a, double b, double& x, double& y);

// `trform` OPTION [K0 [K1 [K2]]]: option is the word, face the integer of word 2,
// values the numbers of words 2 on (a value not given is 0 or the option's default).
// A bead the transform cannot map (a division by zero) stays where it was.
void transform_link_coordinates(const char* option, int face, std::span<const double> values);

DECLARE_COMMAND_HANDLER(trform_command);
