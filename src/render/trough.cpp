#include "core/commands.h"

void register_trough_commands() {}
