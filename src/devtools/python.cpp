#include "core/commands.h"

void register_python_commands() {}
