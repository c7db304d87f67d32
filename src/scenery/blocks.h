// Named blocks: solid axis-aligned boxes placed in the scene by name, drawn every
// frame while shown, labelled by the label display, and kept in the knot file as one
// BLOK section per block.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/vector.h"

struct StagedLink;

struct Block {
    std::string name;
    Point position;  // centre of the box
    Point colour;    // red, green, blue in 0..1
    Point size;      // edge lengths along x, y, z
};

// The blocks in creation order.
const std::vector<Block>& named_blocks();
namespace scenery {
// Non-zero while the named blocks are shown (0 at start; every new block sets it).
extern int blocks_visible;
// The colour of new blocks ((0, 1, 0) at start).
extern Point new_block_colour;
}  // namespace scenery

// Appends a block with the "added" message, shows blocks and marks the scene dirty.
void add_block(const std::string& name, const Point& position, const Point& size, const Point& colour);
// Frees every block, hides the blocks and marks the scene dirty (the reset hook "block").
void clear_blocks();
// Draws every block as a solid box while they are shown (one frame; nothing without
// graphics).
void draw_blocks();
// For each block, a line from its corner of largest coordinates c to c + offset and
// its name there, then the same from c + offset - size back along -offset.
void draw_block_labels(const Point& offset);

// BLOK, after its tag: the big-endian length L = name length + 36, the name, then
// position, size and colour as big-endian floats. Every block is written; the first
// without its tag (the section writer writes it), the others with it. false on a write
// error.
bool write_block_sections(FILE* f);
// Reads one BLOK section after its tag into the staging (the blocks wait for the
// commit). 0 after a report when L < 36, the name is longer than a knot file's name
// may be, or the file ends before the section does.
int read_block_section(FILE* f, StagedLink& link);
