#include "core/commands.h"

void register_edge_commands() {}
