#include "core/commands.h"
#include "core/registration.h"

// `noop,nop`: does nothing (scripts and the end of input use it as a placeholder).
static COMMAND_HANDLER(noop_command) {}

void register_utility_commands() { register_command("noop,nop", noop_command); }
