#include "core/commands.h"

void register_catfix_commands() {}
