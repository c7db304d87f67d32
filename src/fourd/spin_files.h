// Spin-segment files: the 4-D corners of every record of a spun surface, binary
// (".4ds": "PX4D", a big-endian count N, then per record four corners of four
// big-endian floats x y z w; 8 + 64 N bytes) or as text (one record a line, sixteen
// numbers separated by spaces).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "fourd/spun_surface.h"

// The magic of the binary form, "PX4D" read as a big-endian integer.
constexpr int kSpinFileMagic = ('P' << 24) | ('X' << 16) | ('4' << 8) | 'D';

// What reading one file gave.
enum class SpinFileRead { ok, bad_magic, bad_count, too_short, no_memory };

// Reads the binary form from F (of SIZE bytes) into RECORDS (replaced whole only on
// success): corners widened to doubles, colour 0xffaa8844, visible 1, except that a
// record whose first corner rounds to x = y = 12345 takes the low byte of its rounded
// z as its visible byte. A negative count or a file shorter than its count needs gives
// no records. With `verbose` above 2 each marker is printed.
SpinFileRead read_spin_segments_binary(FILE* f, long long size, std::vector<SpinSegment4ds>& records);
// Reads the text form: lines of other than sixteen numbers are reported and skipped
// (a line's CR and LF are not words).
void read_spin_segments_text(FILE* f, std::vector<SpinSegment4ds>& records);
// Writes the records in use in the binary form; false when a write fails.
bool write_spin_segments_binary(FILE* f, const SpinSegment4ds* records, int count);

// `ssave [FILE]`: the surface to FILE (".4ds" appended unless it ends so; "surface"
// without a name) along the write path; refused in secure mode.
void save_spun_knot(const char* name);
// `sload FILE`: a binary or (a name ending in ".txt") text file becomes the surface,
// which then stays apart from the knot until the spin plane is set again. A bad file
// is reported and leaves the surface as it was.
void load_spin_segments(const char* name);
