// The design in the knot file: the CELT section, and the Mesh stream through which the
// box builder hands its cells over.
//
// All numbers are big-endian: 32-bit integers and IEEE single floats. After the length
// comes the grid type ("grid", "Grid", "AGrd", "Mesh"; the integer 1 of older files
// reads as "grid"). Grids are saved by their sizes and one breakline byte per cell;
// a Mesh by its count and a 69-byte record per cell: each corner as three floats
// followed by the neighbour index across the edge starting there (-1 none), the four
// shared-edge bytes and the breakline byte.
#pragma once

#include <cstdio>
#include <string>

#include "celtic/cells.h"

struct StagedLink;

// What a read of a section payload gave.
enum class CeltReadResult {
    Design,   // a design was read into the output
    Skipped,  // reported and stepped over; the file goes on
    Refused,  // malformed: reported, the file stops
};

// The breakline byte of a cell: 0xFF for a switched-off cell, else bit e the secondary
// and bit 4 + e the primary breakline of edge e.
uint8_t celtic_breakline_byte(const CelticCell& cell);

// The bytes after the section's length (grid type and payload) for the design; empty
// when it has no cells or an unknown grid type ("unknown grid type" is printed then).
std::string encode_celt_section(const CelticDesign& design);

// Reads the bytes after the section's length. ring_width is the width of the rings of a
// circular grid (not stored in the file).
CeltReadResult decode_celt_section(const std::string& bytes, double ring_width, CelticDesign& out);

// The Mesh stream: a 32-bit word that is skipped, "Mesh", the count and the records.
std::string encode_mesh_stream(const CelticDesign& design);
// Reads a Mesh stream into the current design ("using new method" is printed once the
// count is read); false after a report, the design unchanged.
bool read_mesh_stream(const std::string& bytes);

// The knot file's section writer: the length and the bytes after it; true with nothing
// written when there is no design. false on a write error.
bool save_CELT_section(FILE* file);
// The knot file's section reader, called after the tag: the design read waits in the
// staging until the load commits. 1 to go on with the file, 0 to stop it.
int read_celt_section(FILE* file, StagedLink& link);

// Enters the reader, the writer and the commit of the design with the knot file.
void register_celt_section();
