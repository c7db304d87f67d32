#include "core/commands.h"

void register_warp_commands() {}
