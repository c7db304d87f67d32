#include "core/commands.h"
#include "core/reset.h"
#include "render/radius_functions.h"

// `surface,surf`: everything goes to the surface options.
static COMMAND_HANDLER(surface_command) { surface_options(words, ints, nargs); }

static void free_bead_colour_table() { reset_bead_colour_table(1); }

void register_surface_commands() {
    register_command("surface,surf", surface_command);
    add_reset_hook(free_radius_program, "free_radius_program");
    add_reset_hook(free_bead_colour_table, "reset_bead_colour_table");
}
