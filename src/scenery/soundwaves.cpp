#include "core/commands.h"

void register_soundwave_commands() {}

#include "scenery/soundwaves.h"

// Placeholder body: sound-wave rings come with their own module.
void draw_soundwaves() {}
