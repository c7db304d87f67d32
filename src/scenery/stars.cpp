#include "core/commands.h"

void register_star_commands() {}
