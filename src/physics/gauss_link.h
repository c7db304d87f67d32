// The signed Gauss code of a link handed over point by point, apart from the bead
// store: the caller describes closed polygons, the module keeps its own copy, projects
// it along z (the larger z passes over), finds the crossings with the crossing core and
// writes, component by component, the crossings met along each component.
//
// The text: components joined by "|"; per crossing met, "a" when passing over and "b"
// when passing under, the crossing's number (in order of first meeting, from 1), and
// "+" or "-" for its sign. Each crossing appears twice, once with "a", once with "b".
#pragma once

#include <string>
#include <vector>

#include "model/vector.h"

// Empties the collection.
void reset_gauss_link();
// Appends a point to the component being built (starting one when there is none).
void add_gauss_link_point(double x, double y, double z);
// Ends the component being built; the next point starts a new one.
void end_gauss_link_component();
// The code of the collected link (the collection stays as it is).
void gauss_link_code_text(std::string& out);
// The code of the given components, each a closed polygon of at least one point.
void compute_projection_gauss_code(std::string& out, const std::vector<std::vector<Point>>& components);
