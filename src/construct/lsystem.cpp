#include "core/commands.h"

void register_lsystem_commands() {}
