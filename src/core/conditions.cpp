#include "core/commands.h"
#include "core/registration.h"

// `while`/`do` loops live here.
void register_while_commands() {}
