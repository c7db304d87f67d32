// Per-bead and per-component overrides. `cbc` keeps a colour and a radius for every
// bead sphere and every cylinder of a bead slot; while `cbc_on` is set the knot
// drawer draws nothing but these individually coloured beads and cylinders. `mcyl`
// gives components their own tube radius (the component record's cyl_rad), which the
// tube and cylinder layers use while `per_component_radii` (knot_drawer.h) is set.
#pragma once

#include <vector>

#include "core/commands.h"

// One bead slot's look: the bead and cylinder colours (reals 0..1) and radii.
struct CbcEntry {
    double bead_colour[3] = {1, 1, 1};
    double cylinder_colour[3] = {1, 1, 1};
    double bead_radius = 0.18;
    double cylinder_radius = 0.1;
};

namespace render {
// Indexed by bead slot; grown (never shrunk) to the bead capacity by `cbc` and by the
// drawer, so that every bead of the store has an entry.
extern std::vector<CbcEntry> cbc_table;
extern int cbc_allocated;
// 1 while the overrides replace the whole knot drawing.
extern int cbc_on;
// Set once `mcyl` gave every component record the radius `cfat`.
extern unsigned char mcyl_initialised;
}  // namespace render

// Grows the table to the bead capacity with default entries (only when it is smaller);
// `cbc` says so with "allocating for N beads", the drawer grows it quietly.
void grow_cbc_table(bool report);
// The bead range named by the words of the line from word `from` on: everything (no
// words), one bead, FIRST LAST, or `comp` K. False after a report; a range whose last
// bead lies before its first is valid and empty.
bool parse_bead_range(const CommandArgs& args, int from, int* first, int* last);
// The drawer draw_knot calls instead of its layers while cbc_on is set.
void draw_knot_cbc();

// `cbc init | on | off | toggle | bcol|ccol COLOUR [RANGE] | brad|crad R [RANGE]`.
DECLARE_COMMAND_HANDLER(cbc_command);
// The work of `mcyl off | on | all R | N R | N M R`.
void set_multi_cylinder_radii(const CommandArgs& args);
DECLARE_COMMAND_HANDLER(mcyl_command);

void register_cbc_commands();
