#include "core/commands.h"

void register_zoo_commands() {}

#include "io/zoo.h"

int zoo_name_overlay = 0;
int zoo_cell_scissor = 0;
