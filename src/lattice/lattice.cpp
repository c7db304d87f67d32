#include "core/commands.h"

void register_lattice_commands() {}
