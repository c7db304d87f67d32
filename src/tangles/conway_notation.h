// Conway's notation for knots and links (3, 21, 2,2, .2.3, 8*3:2, ...) turned into the
// tangle-calculator program that builds it.
#pragma once

#include <optional>
#include <string>

// The program, or nothing after an error (each printed as "conway: %s\n"). Brackets are
// read as parentheses.
std::optional<std::string> parse_conway_notation(const char* text);
// The notation after the polyhedron prefix, expanded as the grammar reads it (empty
// after an error in the prefix).
std::string expand_conway_notation(const char* text);
