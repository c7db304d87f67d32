#include "core/commands.h"

void register_external_constructor_commands() {}
