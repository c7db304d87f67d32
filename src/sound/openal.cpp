#include "core/commands.h"

void register_openal_commands() {}

#include "sound/openal.h"

unsigned char openal_active = 0;

// The sound sources come with their own module; nothing plays yet.
void update_openal_listener() {}
