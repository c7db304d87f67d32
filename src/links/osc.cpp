#include "core/commands.h"

void register_osc_commands() {}
