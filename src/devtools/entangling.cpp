#include "core/commands.h"

void register_entangling_commands() {}
