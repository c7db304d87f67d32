#include "core/commands.h"

void register_cbc_commands() {}

#include "render/cbc.h"

int cbc_on = 0;

// Placeholder body: the overrides come with their own module; until then cbc_on stays 0.
void draw_bead_overrides() {}
