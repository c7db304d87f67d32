#include "core/commands.h"

void register_celtic_commands() {}

#include "celtic/celtic.h"

// Placeholder body: the designer comes with its own module.
void celtic_display() {}
