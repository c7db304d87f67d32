// `reset`: the whole program back to its starting state without a restart, in a table
// of numbered steps over every subsystem (the hooks of core/reset.h run in step 3).
#pragma once
#include <span>

#include "core/commands.h"

struct ResetRun;
// One numbered step of `reset`: what it resets, by name, and the function that does it.
// A step may end the run (keepview, sliders); the last one sets the status.
struct ResetStep {
    int number;
    const char* name;
    void (*run)(ResetRun&);
};
// The steps in the order `reset` runs them, numbered from 1.
std::span<const ResetStep> reset_steps();

// The work of `reset`; option is "", "keepview", "sliders", "all", "clean", "dclean"
// or a prefix of one. Returns the status of the final ".user-reset" line, or 1 when
// the run ends before it or there is no such alias.
int reset_program_state(const char* option);
// `reset [OPTION]`.
DECLARE_COMMAND_HANDLER(reset_command);
