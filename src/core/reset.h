// `reset`: the whole program back to its starting state without a restart.
#pragma once
#include "core/commands.h"

// Adds a function that `reset` runs first (each function at most once). With
// verbose 3 or more a new hook's name is printed.
void add_reset_hook(void (*hook)(), const char* name);
void run_reset_hooks();
// The work of `reset`; option is "", "keepview", "sliders", "all", "clean", "dclean"
// or a prefix of one. Returns the status of the final ".user-reset" line.
int reset_program_state(const char* option);
// `reset [OPTION]`.
COMMAND_HANDLER(reset_command);
