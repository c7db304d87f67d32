#include "core/commands.h"
#include "core/output.h"

// This version carries no Python: whatever follows the word, the answer is the same.
COMMAND_HANDLER(python_command) { report_message("!Python support not available (yet)"); }

void register_python_commands() { register_command("python", python_command); }
