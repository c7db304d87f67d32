#include "core/commands.h"

void register_block_commands() {}

#include "scenery/blocks.h"

// Placeholder bodies: the blocks come with the scenery subsystem; until then there are none.
void clear_blocks() {}

int blocks_visible = 0;
void draw_blocks() {}
