#include "core/commands.h"

void register_plugin_commands() {}

#include "links/plugins.h"

// Plug-ins are loaded by their own module; until then there is no update plug-in.
void update_plugin_each_step() {}
