// Tangle templates (links whose tangle holders mark where tangles go), the basic
// polyhedra that name the built-in template files, the placement of tangles into a
// template or onto a cube, and the copy of finished tangles into the current link.
#pragma once

#include <string>
#include <vector>

#include "model/vector.h"
#include "tangles/tangle_chains.h"
#include "tangles/tangle_holder_records.h"

struct TangleTemplate {
    TangleTemplate* next = nullptr;
    TangleTemplate* previous = nullptr;
    int holder_count = 0;
    std::vector<TangleHolder> holders;
    int bead_count = 0;
    std::vector<Point> positions;
    int component_count = 0;
    std::vector<int> first_bead, last_bead, closed;
    std::vector<TangleBead*> work;  // the template's beads during one placement
    char letter = 't';
};

struct BasicPolyhedron {
    int vertices;
    int stars;
    char letter;
    char name[8];  // "%d%s": the vertex count and the stars
};

namespace tangles {
extern TangleTemplate* tangle_templates_first;
extern TangleTemplate* tangle_templates_last;
// Holder 0's radius and centre times the magnification of the last placement.
extern double template_first_holder_radius;
extern Point template_first_holder_centre;
// Inserted into the file names of polyhedron templates; empty by default.
extern std::string template_name_suffix;
}  // namespace tangles

// The eleven basic polyhedra (1* N, 3* S, 6* a, 6** b, 6*** c, 8* f, 9* g, 10* h,
// 10** j, 10*** k, 11* m).
const BasicPolyhedron* basic_polyhedra(int& count);
// The vertex count of the polyhedron with that letter (0 for none); name_out (room for
// 8) gets its name such as "6**".
int basic_polyhedron_holders(char* name_out, char letter);
// The file name of the polyhedron's template: "6**" + "tpoly" + suffix + ".k", every
// "*" written "s" (6sstpoly.k).
std::string polyhedron_template_file(char letter);
// Sets the suffix of the template file names: letters, digits, "_", "-" and "." only;
// false (after a report) for anything else, the old suffix kept.
bool set_template_name_suffix(const char* suffix);

void install_tangle_template(const char* text);
TangleTemplate* find_tangle_template(char letter);
TangleTemplate* load_polyhedron_template(char letter);
void put_tangles_in_template(TangleTemplate* t);
void place_tangles_on_cube();
void copy_tangles_to_arena(int n);
// The solver's two-holder template `s`: holder 0's mass from the bead-mass option.
void configure_s_template(bool set_bead_masses);
