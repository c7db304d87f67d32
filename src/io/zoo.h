// Zoos: named collections of knots kept in memory. Each cell holds a complete knot with
// a name; one zoo is the current one, into which new cells go, from which cells come
// back into the scene, and which a movie file holds as consecutive knot object files.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/knot.h"

namespace io {
// The zoo of knots shown in a grid, as the rest of the program sees it.
// A knot chosen in the zoo also shows its name as the first overlay string (on at start).
extern int zoo_name_overlay;
// Each zoo cell is drawn clipped to its own rectangle.
extern int zoo_cell_scissor;
}  // namespace io

// One cell: its name, its knot (a copy of its own), the scale 1.0, the command that would
// create its knot (empty for a cell that holds the knot itself) and three placement
// fields of four values for the grid.
struct ZooRecord {
    std::string name;
    Knot knot;
    double scale = 1.0;
    std::string create_command;
    double placement[3][4] = {};
};

struct Zoo {
    std::string name;
    std::vector<ZooRecord> cells;
    double placement[3][4] = {};
};

namespace io {
// The zoos by name, and the current one (null for none; it points into zoo_map).
extern std::map<std::string, Zoo> zoo_map;
extern Zoo* current_zoo;
}  // namespace io

// Destroys every zoo; no zoo is current afterwards.
void clear_all_zoos();
// The zoo of that name, or null after "!no zoo with name `%s'".
Zoo* find_zoo_by_name(const std::string& name);
// The zoo's printer of the knot object reader's messages: a text beginning with "!" goes
// to the error reporter, any other is printed with a newline.
void print_zoo_message(const char* text);
