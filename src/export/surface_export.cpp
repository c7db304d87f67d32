#include "core/commands.h"

void register_export_commands() {}

// The surface and export words registered beside `surface`; until their writers come,
// each is accepted and does nothing.
static COMMAND_HANDLER(surface_export_stand_in) {}

void register_surface_export_commands() {
    for (const char* word : {"cmask", "psdl", "breakup", "stlout", "jvxout", "vertex", "objout", "lobjout"})
        register_command(word, surface_export_stand_in);
}
