#include "core/registration.h"
#include "core/commands.h"

void register_dna_looping_commands() {}
