#include "core/registration.h"
#include "core/commands.h"

void register_energy_commands() {}
