// The packed form of a closed lattice polygon: the CUBE record.
//
// Layout, all integers big-endian: the tag "CUBE"; a length L = ceil(3n / 8) + 16 of
// the bytes after it; the vertex count n; the first vertex as three signed 32-bit
// integers; then n direction codes of 3 bits each (code i the step from vertex i to
// vertex i + 1, the last one the step back to vertex 0), packed from the least
// significant bit of each byte upward, each code least significant bit first, and the
// unused high bits of the last byte set to 1. Codes: 0 North (0, 1, 0), 1 East
// (1, 0, 0), 2 West (-1, 0, 0), 3 South (0, -1, 0), 4 Up (0, 0, 1), 5 Down (0, 0, -1);
// 6 and 7 are invalid.
//
// The record serves as a section of the knot file (a lattice component in place of
// its location section, save format 21) and as one knot of a binary lattice sequence.
#pragma once

#include <cstdio>

#include "model/vector.h"

struct StagedLink;

// Bits written to a stream, each byte filled from its least significant bit upward.
struct BitWriter {
    FILE* file = nullptr;
    int byte = 0;
    int count = 0;  // bits in `byte`, 0..7
};

// Bits read from a stream in the writer's order. A byte that cannot be read sets
// at_end (its bits read as 1).
struct BitReader {
    FILE* file = nullptr;
    int byte = 0;
    int position = 0;  // of the next bit in `byte`, 0..8
    bool at_end = false;
};

// Adds one bit; a full byte goes to the file.
void write_bit(int bit, BitWriter& writer);
// Bits 0, 1, 2 of the code, in that order.
void write_step_code(int code, BitWriter& writer);
// The code of a unit lattice step; any other vector writes "bad increment ..." on
// standard error and is false, nothing written.
bool write_step(const IntPoint& step, BitWriter& writer);

void init_increment(BitReader& reader, FILE* file);
int read_bit(BitReader& reader);
int read_step_code(BitReader& reader);
// The unit vector of the next code; false for the codes 6 and 7 and at the end of the file.
bool read_step(IntPoint& step, BitReader& reader);

// x, y, z as three big-endian 32-bit integers; read_ivector is false at the end of the file.
bool read_ivector(IntPoint& point, FILE* file);
void write_ivector(const IntPoint& point, FILE* file);

// Writes the payload of a CUBE section for component k of the current link (the tag is
// the caller's): the first bead rounded to integers and the rounded steps between
// consecutive beads, the component taken as closed. False at the first step that is
// not a unit lattice step (the bytes before it stay written) or on a write error.
bool save_component_CUBE(FILE* file, int component);
// Writes a whole record, tag included, of component k of the current link.
bool write_component_cube_record(FILE* file, int component);

// Reads a CUBE section of a knot file (the tag consumed) into the staging: its vertices
// become new beads of the last component. 0 after a report on too many beads, an
// invalid code, a zero fill bit or the end of the file; the staging is then as it was.
int handle_CUBE_section(FILE* file, StagedLink& link);

// Reads one record of a sequence file, tag included, into points[0 .. n-1] and sets
// *count to n. False at the end of the file (fewer than four bytes), for a tag other
// than "CUBE" ("bad tag >%s<" on standard error), for n outside 1..capacity, an invalid
// code, a zero fill bit ("bad bit seen!" on standard error) or a record cut short.
bool read_cube_record(FILE* file, Point* points, int capacity, int* count);

// Enters the CUBE section's reader and writer in the knot file's section registries and
// the record reader in the sequence reader's slot.
void register_cube_section();
