#include "core/commands.h"

void register_postscript_commands() {}
