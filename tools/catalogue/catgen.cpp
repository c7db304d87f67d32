// catgen: the catalogue generator. Stage 1 writes a start polygon for every entry of the table
// in plain coordinates, NAME.start in the output folder.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_table.h"
#include "start_polygon.h"

namespace {

void usage() { std::fprintf(stderr, "usage: catgen [--table FILE] [--out DIR] [--only \"NAME ...\"]\n"); }

}  // namespace

int main(int argc, char** argv) {
    std::string table = CATGEN_DEFAULT_TABLE, out_dir = ".";
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--table" || arg == "--out" || arg == "--only") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--table") {
                table = value;
            } else if (arg == "--out") {
                out_dir = value;
            } else {
                std::istringstream words(value);
                std::string word;
                while (words >> word) only.insert(word);
            }
        } else {
            usage();
            return 2;
        }
    }
    std::vector<CatalogueEntry> entries;
    std::string error;
    if (!read_catalogue_table(table, entries, error)) {
        std::fprintf(stderr, "catgen: %s\n", error.c_str());
        return 1;
    }
    int failures = 0, written = 0;
    std::set<std::string> seen;
    for (const CatalogueEntry& entry : entries) {
        if (!only.empty() && !only.count(entry.name)) continue;
        seen.insert(entry.name);
        StartPolygon polygon;
        if (!entry_start_polygon(entry, polygon, error)) {
            std::fprintf(stderr, "catgen: %s: %s\n", entry.name.c_str(), error.c_str());
            ++failures;
            continue;
        }
        const std::string path = out_dir + "/" + entry.name + ".start";
        std::ofstream file(path, std::ios::binary);
        file << plain_coordinates(polygon);
        file.close();
        if (!file) {
            std::fprintf(stderr, "catgen: can't write %s\n", path.c_str());
            ++failures;
            continue;
        }
        ++written;
    }
    for (const std::string& name : only)
        if (!seen.count(name)) {
            std::fprintf(stderr, "catgen: no entry %s\n", name.c_str());
            ++failures;
        }
    std::printf("%d start polygon(s) written, %d failure(s)\n", written, failures);
    return failures ? 1 : 0;
}
