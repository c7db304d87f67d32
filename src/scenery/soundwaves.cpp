#include "scenery/soundwaves.h"
#include "core/commands.h"
#include "render/knot_drawer.h"

void register_soundwave_commands() {
    single_purpose_layers().add("sound waves", KnotLayer{kDrawSoundWaves, draw_soundwaves}, kLayerSoundWaves);
}

#include "scenery/soundwaves.h"

// Placeholder body: sound-wave rings come with their own module.
void draw_soundwaves() {}
