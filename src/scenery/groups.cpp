#include "core/commands.h"

void register_group_commands() {}
