#include "scenery/blocks.h"
#include "core/commands.h"
#include "io/knot_file.h"
#include "render/frame.h"

static void draw_visible_blocks() {
    if (blocks_visible) draw_blocks();
}

// A read knot file replaces the blocks; the visible blocks are a part of the frame.
void register_block_commands() {
    knot_file_commit_listeners().add("scenery blocks", [](const StagedLink&) { clear_blocks(); });
    frame_scene_parts().add("blocks", draw_visible_blocks, kFrameBlocks);
}

#include "scenery/blocks.h"

// Placeholder bodies: the blocks come with the scenery subsystem; until then there are none.
void clear_blocks() {}

int blocks_visible = 0;
void draw_blocks() {}
