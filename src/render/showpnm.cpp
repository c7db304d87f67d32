#include "core/commands.h"

void register_showpnm_commands() {}
