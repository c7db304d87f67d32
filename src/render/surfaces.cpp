#include "core/commands.h"
#include "core/reset.h"
#include "render/radius_functions.h"

// `surface,surf`: everything goes to the surface options.
static COMMAND_HANDLER(surface_command) { surface_options(args); }

void register_surface_commands() { register_command("surface,surf", surface_command); }
