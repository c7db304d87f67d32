// Knot sequences: files of many knots read one after the other.
//
// The kind of a sequence file is recognised when it is opened: packed lattice records
// ("CUBE" first), concatenated knot files (the knot-file magic first; the movies of the
// zoo are such files), 3-D text (a "." in the rest of the first line), walks of lattice
// step codes (the first line begins "Vxqm"), short paths (a ":" in the rest of the first
// line), or else text lines of lattice points. Each knot is built aside and replaces the
// current link only once it is complete; a bad knot leaves the link as it was, except
// where the format says the result is an empty link.
#pragma once

#include <optional>

#include <cstdio>
#include <string>
#include <vector>

class Knot;

namespace io {
// Set when the sequence reader has met the end of its file or bad data.
extern bool sequence_at_end;
// The file the lattice-knot engine appends its current knot to as a CUBE record; null
// when no write sequence is open.
extern FILE* write_sequence_file;
}  // namespace io

// Opens a read sequence (closing the one open), reads its first knot onto the link and
// turns pair mode off. False when the file could not be opened (after the opener's report).
bool open_sequence(const char* name);
// Closes the write sequence when one is open, else the read sequence.
void close_sequence();
// `sequence numv [N]`: the largest number of values of a text lattice line becomes
// 3N + 22 (N given); the limit is printed.
void set_max_sequence_values(std::optional<int> n);
// Opens the write sequence ("wb" on the write path); asks the secure-mode check.
bool open_write_sequence(const char* name);
// Opens a sequence in pair mode: each step shows two consecutive knots together.
bool open_2sap_sequence(const char* name);

// A load's reading of a file that begins "Vxqm": as `sequence 2SAP` with the name, the
// file opened in pair mode showing its first pair. False, the link and the open sequence
// unchanged, when the file cannot be opened or its first knot cannot be read (after the
// reader's report).
bool load_2sap_file(const char* name);
// Reads every knot of a sequence file into knots (the current link and the open sequence
// untouched); bad knots are left out. False when the file could not be opened.
bool read_sequence_knots(const char* name, std::vector<Knot>& knots);
