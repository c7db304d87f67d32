#include "core/commands.h"
#include "lattice/cube_section.h"

void register_lattice_commands() { register_cube_section(); }
