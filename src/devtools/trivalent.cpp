#include "core/commands.h"

void register_trivalent_commands() {}
