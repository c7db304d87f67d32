// The knot catalogue: every tabulated knot and link of the installation has a number
// from 1 to 384 and a name "crossings.position" (knots) or
// "crossings.components.position" (links); the `knot` command loads entries by number,
// at random, or from the special, decorative and newcd collections.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "io/load.h"

// Entries per component count (1..5, rows) and crossing number (0..10, columns). The
// catalogue numbers run through the cells in this order, then by position.
constexpr int kCatalogueComponentRows = 5;
constexpr int kCatalogueCrossingColumns = 11;
constexpr int kCatalogueSize = 384;
extern const int catalogue_counts[kCatalogueComponentRows][kCatalogueCrossingColumns];

namespace io {
// "_" in place of "." between the numbers of a name (the `writhe` catalogue); off: the
// `Plexorum` catalogue.
extern bool catalogue_writhe_naming;
// The catalogue kind as a bit value: 1 basic (no folder), 2 "ms/", 4 "mseq/", 8 "mscl/";
// any other value: no folder.
extern int catalogue_choice;
}  // namespace io
// The folder prefix of the names for a catalogue kind.
const char* catalogue_folder_prefix(int choice);

// Turns a catalogue number into its name (with the folder prefix of catalogue_choice
// and the separator of the naming scheme) and its crossing number, position and
// component count; each out argument may be null. 1 on success; a number outside
// 1..384 prints "index must be in the range from 1 to 384" and gives 0.
int catalogue_index_to_name(int index, int* crossings, int* position, int* components, std::string* name);

// What `knot,k` is asked for: word 1 and its integer (the kind of a random draw), and
// the words after it when the line has them.
struct KnotRequest {
    const char* option = "";
    int kind = 0;
    std::optional<int> number;     // the integer of word 2
    const char* second = nullptr;  // word 2
    const char* third = nullptr;   // word 3
    const char* folder = nullptr;  // word 3 of a line of exactly three words
};
// The work of `knot,k` (also the control panel's buttons).
void knot_command_worker(const KnotRequest& request);

// The catalogue name label printed with a picture: mode 0 off; mode 2 on with nmnum a,
// nmsb b, nmsp 0 (a knot); mode 3 on with nmnum a, nmsp b, nmsb c (a link); any other
// mode reports "illegal number (%d) of parameters" and turns it off.
void set_catalogue_name_label(int a, int b, int c, int mode);

// The loader every catalogue entry goes through: load_command_worker, unless a test
// records the names instead.
using CatalogueLoadWorker = int (*)(const char* name, LoadMode mode);
namespace io {
extern CatalogueLoadWorker catalogue_load_worker;
}  // namespace io

// ---- the special collection: the file names listed in "SpecialCollection.txt" on the
// read path, each with an age (the loads since it was last drawn).

struct SpecialEntry {
    std::string file;
    int age = 0;
};
// The entries by number (0, 1, ... in file order); filled on the first `knot special`.
const std::map<int, SpecialEntry>& special_collection();
// Forgets the collection and the attempt to read it: the next `knot special` looks for
// the file again.
void forget_special_collection();
// The lines of a collection file, line ends cut (and anything from a NUL byte on);
// lines shorter than three characters are left out.
std::vector<std::string> read_special_collection_lines(FILE* f);
// Draws an entry whose age is at least three quarters of the collection's size, loads
// it and ages the others. Reads the collection first when it was not tried yet.
void load_random_special_knot();

// ---- the decorative collections c3..c8 and d3..d8 ("c%d/%d.k")

extern const int decorative_counts_c[6];
extern const int decorative_counts_d[6];
// `knot cd [N [L]]`: a random file of collection L (c or d; random for "a..." or none)
// and crossing number N (3..8; random for 0 or none).
void load_random_decorative_knot(std::optional<int> number, const char* letters);

// ---- the newcd collection: the names listed in "newcd/Manifest.txt"

// The pieces of a manifest as the collection keeps them: each line with its line end,
// a line of more than 101 characters cut into pieces of at most 101.
std::vector<std::string> read_newcd_manifest_lines(FILE* f);
const std::vector<std::string>& newcd_manifest();
void forget_newcd_manifest();
// Loads "newcd/" and a random manifest entry (its line end cut); nothing when the
// manifest lists no entry.
void load_random_newcd_knot();

// ---- the sample-script writer: a command script for distinct random entries

// Empties the sample list and gives it room for count numbers (above 384: "Number too
// large." and room for 25).
void catalogue_sample_reset(int count);
const std::vector<int>& catalogue_sample();
// A random catalogue number 1..383 not in the sample list yet, of `filter` components
// when filter is not 0; -1 when there is none (after 1000 misses of the filter: "!Giving
// up after 1000 trys.").
int pick_new_catalogue_index(int filter);
// Prints the script for count entries, of `filter` components when filter is not 0.
void write_catalogue_sample_script(int count, int filter);
