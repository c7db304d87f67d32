#include "core/commands.h"

void register_proximity_map_commands() {}
