// Named scenery blocks, as the rest of the program sees them.
#pragma once

// Frees every block.
void clear_blocks();
// Non-zero while the named blocks are shown.
extern int blocks_visible;
// Draws every block while they are shown (one frame).
void draw_blocks();
