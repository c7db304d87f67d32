// `reset`: the whole program back to its starting state without a restart, in one
// ordered sequence over every subsystem (after the hooks of core/reset.h).
#pragma once
#include "core/commands.h"

// The work of `reset`; option is "", "keepview", "sliders", "all", "clean", "dclean"
// or a prefix of one. Returns the status of the final ".user-reset" line.
int reset_program_state(const char* option);
// `reset [OPTION]`.
DECLARE_COMMAND_HANDLER(reset_command);
