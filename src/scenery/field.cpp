#include "core/commands.h"

void register_field_commands() {}

#include "scenery/field.h"

// Placeholder body: field lines come with their own module.
void draw_field_lines() {}
