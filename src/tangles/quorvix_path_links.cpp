/*
 * Keeps the solver's distance-file settings and finds those files on the read path. A found path
 * is cached, so later calls skip the search until the choice changes or a reset clears it. The
 * bitfield path is stored escaped for use in a request line, the other one as a plain path.
 */
#include "tangles/quorvix_path_links.h"

#include "core/files.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/resources.h"

using namespace tangles;

namespace tangles {
bool quorvix_legacy = true;
int quorvix_distance_choice = kDistanceFileCompressed;
std::string ravelspan_distance_file;
std::string lzwe_distance_path;
}  // namespace tangles

namespace {

// The full path of NAME on the read path, quietly; empty when it is not there.
std::string located(const char* name) {
    std::string path;
    bool found = false;
    // Must come before the search, which would otherwise report a missing file itself.
    quiet_next_open_failure();
    find_file_on_read_path(path, name, found);
    if (!found) forget_found_path_request();
    return found ? path : std::string();
}

}  // namespace

std::string escape_request_word(const std::string& path) {
    std::string out;
    // The general escaping runs first, so the "#" of the codes added here is not escaped a second
    // time: a;b becomes a#3bb.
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

void set_quorvix_legacy(bool on) { quorvix_legacy = on; }

void set_quorvix_distance_choice(int choice) {
    quorvix_distance_choice = choice;
    ravelspan_distance_file.clear();
}

void forget_ravelspan_distance_file() { ravelspan_distance_file.clear(); }

bool find_ravelspan_distance_file() {
    if (ravelspan_distance_file.empty()) {
        const bool compressed = quorvix_distance_choice == kDistanceFileCompressed;
        // A choice other than the two bitfields ends here, before a search or a message.
        if (!compressed && quorvix_distance_choice != kDistanceFileUncompressed) return false;
        const std::string path = located(compressed ? "tDistvalues3.dat.gz" : "tDistvalues3.dat");
        if (path.empty()) {
            report_message(compressed ? "!Can't find knot distances file (compressed bitfield version)."
                                      : "!Can't find knot distances file (uncompressed bitfield version).");
            return false;
        }
        ravelspan_distance_file = escape_request_word(path);
    }
    if (prm::Debug) print_printf("Using `%s' as the distances file.\n", ravelspan_distance_file.c_str());
    return true;
}

bool find_lzwe_distance_path() {
    // A stored path shorter than ten characters counts as not found and is looked up again.
    if (lzwe_distance_path.size() >= 10) return true;
    lzwe_distance_path = located("tDistvalues3.lzwe");
    return !lzwe_distance_path.empty();
}

void reset_quorvix_path_links() {
    quorvix_legacy = true;
    quorvix_distance_choice = kDistanceFileCompressed;
    ravelspan_distance_file.clear();
    lzwe_distance_path.clear();
}
