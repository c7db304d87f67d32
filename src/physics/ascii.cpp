#include "core/commands.h"

void register_ascii_commands() {}
