#include "core/registration.h"
#include "core/commands.h"
#include "io/knot_file.h"
#include "scenery/blocks.h"

// A read knot file replaces the blocks.
void register_block_commands() {
    knot_file_commit_listeners().add("scenery blocks", [](const StagedLink&) { clear_blocks(); });
}

#include "scenery/blocks.h"

// Placeholder bodies: the blocks come with the scenery subsystem; until then there are none.
void clear_blocks() {}

int blocks_visible = 0;
void draw_blocks() {}
