#include "render/stereo.h"

#include "core/commands.h"
#include "core/conditions.h"
#include "core/runtime.h"

int anaglyph_on = 0;

void register_stereo_commands() {
    add_if_condition_word(
        "anaglyph", 4, [] { return anaglyph_on != 0; }, 140);
    add_if_condition_word(
        "stereo", 4, [] { return anaglyph_on != 0 || hardware_stereo_on != 0; }, 150);
}

// Placeholder bodies: the stereo frames come with stereo viewing.
void draw_side_by_side_stereo() {}
void draw_stereo_pair() {}
