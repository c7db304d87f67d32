#include "render/stereo.h"

#include "core/commands.h"
#include "core/registration.h"

int anaglyph_on = 0;

void register_stereo_commands() {}

// Placeholder bodies: the stereo frames come with stereo viewing.
void draw_side_by_side_stereo() {}
void draw_stereo_pair() {}
