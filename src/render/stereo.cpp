#include "render/stereo.h"

#include "core/commands.h"
#include "core/registration.h"

int anaglyph_on = 0;

void register_stereo_commands() {}
