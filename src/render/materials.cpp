#include "render/materials.h"

#include "core/commands.h"
#include "core/registration.h"

unsigned int knot_drawing_mode = 1;

void register_material_commands() {}
