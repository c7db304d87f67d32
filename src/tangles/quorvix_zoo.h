// The Quorvix zoo lists of named knots and links (name, fraction), the settings of the
// zoo pages (size, catalogue or rational pictures, tube values, the distance-graph
// option, name lookup) and their preference lines.
#pragma once

#include <string>
#include <vector>

struct QuorvixZooEntry {
    std::string name;   // the file's name without "*" and "^": the knot file to load
    std::string label;  // name, then "*" when flagged
    int p = 0, q = 0;
    bool flagged = false;  // the name held "*" or "^": the picture is mirrored
};

struct QuorvixZooList {
    std::vector<QuorvixZooEntry> entries;  // empty: not read (or failed)
    const char* file = "";
};

constexpr int kQuorvixKnotList = 0;
constexpr int kQuorvixLinkList = 1;
constexpr int kMostZooListEntries = 10220;

// Zoo modes: pictures from the catalogue, or built from the fraction.
constexpr int kZooModeCatalogue = 1;
constexpr int kZooModeRational = 2;

// The distance-graph option: 1 flat (2D), 2 relaxed (3D).
constexpr int kGraphOptionFlat = 1;

struct QuorvixZooSettings {
    int zoo_size = 5;
    int zoo_mode = kZooModeCatalogue;
    double zoo_vscale = 0.35;
    double zoo_cyl_rad = 0.4;
    int graph_option = kGraphOptionFlat;
    bool name_lookup = true;
    int current_list = kQuorvixKnotList;
};

namespace tangles {
extern QuorvixZooSettings quorvix_zoo_settings;
extern QuorvixZooList quorvix_zoo_lists[2];
}  // namespace tangles

void set_quorvix_zoo_mode(int mode);
void set_quorvix_graph_option(int option);
void set_quorvix_name_lookup(bool on);
void select_quorvix_zoo_list(int list);
// Puts the settings back to their start values and forgets both lists.
void reset_quorvix_zoo();

// Parses a zoo list file's text; false (with the message in error) leaves entries empty.
// Names keep letters, digits, ".", "_" and "-" only once "*" and "^" are removed.
bool parse_quorvix_zoo_list(const std::string& text, std::vector<QuorvixZooEntry>& entries,
                            std::string& error);
// Reads the current list once (a failed read is tried again next time); its count.
int read_quorvix_zoo_list();
// Once per run: runs "Quorvix-init.pxs" when it is there and reads both lists (the link
// list first), with or without graphics.
void ensure_quorvix_zoo_lists();
// The first entry of the current list with exactly p/q while name lookup is on, else null.
const QuorvixZooEntry* find_quorvix_zoo_entry(int p, int q);

// The preference lines (`guipref Quorvix ...`) are declared with the solver's header.
