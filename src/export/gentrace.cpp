#include "core/commands.h"

void register_gentrace_commands() {}
