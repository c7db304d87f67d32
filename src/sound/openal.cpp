#include "sound/openal.h"
#include "core/commands.h"
#include "physics/step_hooks.h"

void register_openal_commands() {
    add_step_hook(StepPoint::kAfterShownFrame, "openal_listener", [] {
        if (sound::openal_active) update_openal_listener();
    });
}

#include "sound/openal.h"

using namespace sound;

namespace sound {
unsigned char openal_active = 0;
}  // namespace sound

// The sound sources come with their own module; nothing plays yet.
void update_openal_listener() {}
