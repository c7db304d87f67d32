#include "core/commands.h"

void register_vpshow_commands() {}

#include "render/vpshow.h"

int viewport_objects_mode = 0;

// Placeholder body: viewport objects come with `vpshow`; until then there are none.
void draw_viewport_objects() {}
