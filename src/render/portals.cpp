#include "core/commands.h"

void register_portal_commands() {}
