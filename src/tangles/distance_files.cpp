/*
 * Locates the knot distance files on the read path and loads knots named by a fraction. The plain
 * or gzipped file is remembered as an escaped path until the choice changes or a reset, while the
 * LZWE file's path is kept separately and survives both. Fractions become file names through a
 * lookup registered by another part of the program.
 */
#include "tangles/distance_files.h"

#include <cctype>
#include <cstdio>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/resources.h"
#include "io/load.h"

namespace tangles {
int distance_file_choice = kDistanceFileCompressed;
std::string lzwe_distance_file;
std::string escaped_distance_file;
}  // namespace tangles

using namespace tangles;

namespace {

ZooNameLookup zoo_lookup = nullptr;

// The full path of NAME on the read path, quietly; empty when it is not there.
std::string quiet_found_path(const char* name) {
    std::string path;
    bool found = false;
    quiet_next_open_failure();
    find_file_on_read_path(path, name, found);
    if (!found) {
        forget_found_path_request();
        // Cleared so that callers can test for an empty path alone.
        path.clear();
    }
    return path;
}

}  // namespace

bool find_lzwe_distance_file() {
    const std::string path = quiet_found_path("tDistvalues3.lzwe");
    if (path.empty()) return false;
    lzwe_distance_file = path;
    return true;
}

// Judges the remembered string by its length and does not look at the disk.
bool lzwe_distance_file_known() { return lzwe_distance_file.size() >= kKnownDistancePathLength; }

// Runs after the general escaping, so the '#' signs added here are not escaped again. The digits
// are the characters' hexadecimal codes, 3b for ';' and 22 for '"'.
std::string escape_request_word(const std::string& path) {
    std::string out;
    for (char c : escape_command_specials(path.c_str())) {
        if (c == ';')
            out += "#3b";
        else if (c == '"')
            out += "#22";
        else
            out += c;
    }
    return out;
}

// Only a success is remembered: after a failure the next call searches and reports again. A choice
// other than the two known ones returns 0 without a message.
int find_distance_file() {
    if (escaped_distance_file.empty()) {
        const char* name = nullptr;
        const char* missing = nullptr;
        if (distance_file_choice == kDistanceFileUncompressed) {
            name = "tDistvalues3.dat";
            missing = "!Can't find knot distances file (uncompressed bitfield version).";
        } else if (distance_file_choice == kDistanceFileCompressed) {
            name = "tDistvalues3.dat.gz";
            missing = "!Can't find knot distances file (compressed bitfield version).";
        } else {
            return 0;
        }
        const std::string path = quiet_found_path(name);
        if (path.empty()) {
            report_message(missing);
            return 0;
        }
        escaped_distance_file = escape_request_word(path);
    }
    if (prm::Debug) print_printf("Using `%s' as the distances file.\n", escaped_distance_file.c_str());
    return 1;
}

void forget_distance_file() { escaped_distance_file.clear(); }

// The remembered path belongs to the old choice; if it were kept, find_distance_file would go on
// returning success with it.
void set_distance_file_choice(int choice) {
    distance_file_choice = choice;
    forget_distance_file();
}

void set_zoo_name_lookup(ZooNameLookup lookup) { zoo_lookup = lookup; }

std::string zoo_name_of_fraction(int p, int q) { return zoo_lookup ? zoo_lookup(p, q) : std::string(); }

// An empty name passes too, so callers test for that separately.
bool is_safe_zoo_name(const std::string& name) {
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// Expects a word such as (7/3). If both numbers can't be read, any partial value is dropped and
// 0/0 is looked up instead. Without a usable name the plain load command runs.
void load_knot_by_fraction(const char* word) {
    int p = 0, q = 0;
    if (word == nullptr || std::sscanf(word, "(%d/%d)", &p, &q) != 2) {
        p = 0;
        q = 0;
    }
    std::string name = zoo_name_of_fraction(p, q);
    // a zoo name is a file name and nothing more: it reaches the load worker as one word
    if (!is_safe_zoo_name(name)) name.clear();
    std::fprintf(stderr, "%s -> %d %d, %s\n", word ? word : "", p, q, name.c_str());
    std::fflush(stderr);
    if (name.empty())
        execute_command_string("load");
    else
        load_command_worker(name.c_str());
}

void reset_distance_files() {
    distance_file_choice = kDistanceFileCompressed;
    escaped_distance_file.clear();
}
