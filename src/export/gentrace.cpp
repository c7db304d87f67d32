/*
 * Registers a command `gentrace` that does nothing but report itself unavailable.
 */
#include "core/commands.h"
#include "core/output.h"

static COMMAND_HANDLER(gentrace_command) { report_message("!This command is currently unavailable."); }

void register_gentrace_commands() { register_command("gentrace", gentrace_command); }
