#include "core/commands.h"

void register_satellite_commands() {}
