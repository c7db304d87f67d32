// The library of named tube cross-sections: outlines drawn as closed components in the
// xy plane (10 units stand for the tube radius), each with an optional list of triangle
// indices for the end caps. The tube mesh generator sweeps a component with the outline
// its record names; the command `xsection` (`xsect`) manages the library.
#pragma once

#include <vector>

#include "model/vector.h"

struct CrossSection {
    std::vector<Point> points;
    std::vector<int> triangles;  // three indices into points per cap triangle; may be empty
};

// Stores or replaces both entries of the name and prints
// "xsection `NAME' installed with N points[, K triangle(s)]".
void install_cross_section(const char* name, const std::vector<Point>& points,
                           const std::vector<int>& triangles);
// A copy of the entry; false (and *out unchanged) when the name is not installed.
bool find_cross_section(const char* name, CrossSection* out);
// One line per entry in name order: "NAME: N points[, K triangle(s)]".
void list_cross_sections();
// Replaces the current link by the outline as one closed component; "!xsect `%s' not
// found" for an unknown name.
void load_cross_section_as_link(const char* name);
// count points 10 (cos a, sin a, 0), a = 0, 2 pi / count, ... accumulated.
std::vector<Point> make_circle_section(int count);
// Empties the library and restarts the generated names at xsect0.
void clear_cross_sections();
int cross_section_count();

// The component finder `xsection use` asks for a component given by name: true with
// *index set when found; otherwise it has reported. Filled by the composition root
// (the finder lives above this layer); until then names are matched exactly.
using CrossSectionComponentFinder = bool (*)(const char* word, int* index);
void set_cross_section_component_finder(CrossSectionComponentFinder finder);

void register_xsection_commands();
