#include "core/commands.h"

void register_tangle_commands() {}
