// The catalogue table: one row per entry with its PD code, read from catalogue-pd.csv.
#pragma once

#include <array>
#include <string>
#include <vector>

using PdCrossing = std::array<int, 4>;  // a, b, c, d: a the incoming under edge, then counter-clockwise

struct CatalogueEntry {
    int number = 0;
    std::string name;
    int components = 0;
    int crossings = 0;
    std::vector<PdCrossing> pd;
};

// Parses "[[1,4,2,5],[3,6,4,1]]" (an empty text is the empty code). False with a message on bad text.
bool parse_pd_code(const std::string& text, std::vector<PdCrossing>& out, std::string& error);

// Reads the rows of catalogue-pd.csv (after its header line). False with a message on failure.
bool read_catalogue_table(const std::string& path, std::vector<CatalogueEntry>& out, std::string& error);
