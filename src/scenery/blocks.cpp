#include "scenery/blocks.h"
#include "core/commands.h"
#include "io/knot_file.h"
#include "render/frame.h"
#include "render/specials.h"

// Placeholder body: the block labels come with the blocks.
static void draw_block_labels(const Point&, const Point&) {}

static void draw_visible_blocks() {
    if (blocks_visible) draw_blocks();
}

// A read knot file replaces the blocks; the visible blocks are a part of the frame.
void register_block_commands() {
    knot_file_commit_listeners().add("scenery blocks", [](const StagedLink&) { clear_blocks(); });
    frame_scene_parts().add("blocks", draw_visible_blocks, kFrameBlocks);
    special_element_slots.blocks_visible = [] { return blocks_visible != 0; };
    special_element_slots.block_labels = draw_block_labels;
}

#include "scenery/blocks.h"

// Placeholder bodies: the blocks come with the scenery subsystem; until then there are none.
void clear_blocks() {}

int blocks_visible = 0;
void draw_blocks() {}
