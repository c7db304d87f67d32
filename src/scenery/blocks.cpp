#include "core/registration.h"
#include "core/commands.h"
#include "scenery/blocks.h"
#include "render/frame.h"

static void draw_visible_blocks() {
    if (blocks_visible) draw_blocks();
}

void register_block_commands() { frame_scene_parts().add("blocks", draw_visible_blocks, kFrameBlocks); }

#include "scenery/blocks.h"

// Placeholder bodies: the blocks come with the scenery subsystem; until then there are none.
void clear_blocks() {}

int blocks_visible = 0;
void draw_blocks() {}
