#include "core/commands.h"

void register_help_commands() {}
