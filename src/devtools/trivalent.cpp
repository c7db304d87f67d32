#include "core/commands.h"
#include "core/output.h"

// Reserved for trivalent graphs: echoes its first word.
COMMAND_HANDLER(trivalent_command) { print_printf("trivalent: %s!\n", args.word(1)); }

void register_trivalent_commands() { register_command("triv,trivalent", trivalent_command); }
