#include "core/registration.h"
#include "core/commands.h"

// Start-up and reset run "colour init"; it answers quietly until colours exist.
static COMMAND_HANDLER(colour_stand_in) {}

void register_draw_commands() {
    register_command("colour", colour_stand_in);
}
