#include "core/commands.h"

void register_texture_commands() {}

#include "render/textures.h"

int texture_on = 0;
