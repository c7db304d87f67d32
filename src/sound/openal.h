// Positioned sound, as the rest of the program sees it.
#pragma once

namespace sound {
// Set while the sound sources play.
extern unsigned char openal_active;
}  // namespace sound
// Moves the listener and the sources with the link (after each displayed relaxation step).
void update_openal_listener();
