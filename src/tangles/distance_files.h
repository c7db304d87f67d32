// Locating the knot-distance data files and naming fractions by the Quorvix zoo lists.
// "tDistvalues3.lzwe" is read by the in-process distance engine; one of the bitfield
// files "tDistvalues3.dat.gz" (compressed, the default) or "tDistvalues3.dat" is handed,
// by its escaped path, to the knot-distance constructor program.
#pragma once

#include <string>

// Distance-file choices: the compressed (4) or the uncompressed (2) bitfield.
constexpr int kDistanceFileCompressed = 4;
constexpr int kDistanceFileUncompressed = 2;
// A located path counts as known from this length on.
constexpr size_t kKnownDistancePathLength = 10;

namespace tangles {
extern int distance_file_choice;
extern std::string lzwe_distance_file;     // full path, empty until found
extern std::string escaped_distance_file;  // escaped full path of the bitfield, empty until found
}  // namespace tangles

// A path as one word of a request line: blank, "#" and "%" escaped as the tokeniser
// needs, and ";" and '"' as well, so that no folder name can end the line or open a
// quotation (the programs decode every "#" and two hexadecimal digits).
std::string escape_request_word(const std::string& path);

// True (and the full path stored) when "tDistvalues3.lzwe" is on the read path; quiet
// when it is not.
bool find_lzwe_distance_file();
bool lzwe_distance_file_known();
// 1 when the bitfield of the current choice is on the read path (its escaped path is
// then stored); else 0 after naming the missing file. Any other choice gives 0 quietly.
int find_distance_file();
// Drops the stored escaped path.
void forget_distance_file();
// Sets the choice (kDistanceFileCompressed or kDistanceFileUncompressed) and drops the
// stored escaped path.
void set_distance_file_choice(int choice);

// The zoo name of p/q: the name of the first entry of the current Quorvix zoo list with
// exactly this fraction, empty when name lookup is off, no list is read or none matches.
// The zoo lists fill the lookup at start-up.
using ZooNameLookup = std::string (*)(int p, int q);
void set_zoo_name_lookup(ZooNameLookup lookup);
std::string zoo_name_of_fraction(int p, int q);
// True for a zoo name that may reach the load worker: letters, digits, ".", "_", "-".
bool is_safe_zoo_name(const std::string& name);
// `zangle (p/q)`: loads the knot file the current zoo list names for p/q.
void load_knot_by_fraction(const char* word);

void reset_distance_files();
