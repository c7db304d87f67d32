#include "core/registration.h"
#include "core/commands.h"

void register_4d_commands() {}
