#include "core/commands.h"

void register_mrc_commands() {}
