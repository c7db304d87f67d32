// What the reaction paths and the graph requests read of the solver's own settings: the
// legacy switch, the distance-file choice and the located distance files. The solver
// command owns these; this file keeps the plain values until it takes them over.
#pragma once

#include <string>

// Distance-file choices: the compressed (4) or the uncompressed (2) bitfield.
constexpr int kDistanceFileCompressed = 4;
constexpr int kDistanceFileUncompressed = 2;

namespace tangles {
extern bool quorvix_legacy;
extern int quorvix_distance_choice;
extern std::string ravelspan_distance_file;  // escaped full path, empty until found
extern std::string lzwe_distance_path;       // full path, empty until found
}  // namespace tangles

// A path as one word of a request line: blank, "#" and "%" escaped as the tokeniser
// needs, and ";" and '"' as well, so that no folder name can end the line or open a
// quotation (the constructor decodes every "#" and two hexadecimal digits).
std::string escape_request_word(const std::string& path);
void set_quorvix_legacy(bool on);
// Sets the choice and forgets the located file.
void set_quorvix_distance_choice(int choice);
void forget_ravelspan_distance_file();
// True when the bitfield of the current choice is on the read path (its escaped path is
// then stored); else reports which one is missing. Any other choice fails silently.
bool find_ravelspan_distance_file();
// True when "tDistvalues3.lzwe" is on the read path (its path is then stored), quietly.
bool find_lzwe_distance_path();
void reset_quorvix_path_links();
