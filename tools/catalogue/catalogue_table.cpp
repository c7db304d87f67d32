/*
 * Turns the CSV catalogue table into entries in memory, and the bracketed code of each entry into
 * a list of four-label crossings. read_catalogue_table splits a row into five fields, hands the
 * last to parse_pd_code and checks the number of crossings found against the row's own count. The
 * first bad row ends the read with a message giving path and line number, and the rows before it
 * stay in out.
 */
#include "catalogue_table.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

bool parse_pd_code(const std::string& text, std::vector<PdCrossing>& out, std::string& error) {
    out.clear();
    std::vector<int> numbers;
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '[') {
            // Depth 1 is the list and depth 2 a crossing. A break in this loop leaves i short of
            // the end, which the check after it reports as malformed.
            if (++depth > 2) break;
            if (depth == 2) numbers.clear();
            ++i;
        } else if (ch == ']') {
            if (depth == 2) {
                if (numbers.size() != 4) {
                    error = "a crossing needs four labels";
                    return false;
                }
                out.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
            }
            if (--depth < 0) break;
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(ch))) {
            if (depth != 2) break;
            int value = 0;
            // Testing value before each digit keeps it below a million, well inside an int.
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000)
                value = value * 10 + (text[i++] - '0');
            numbers.push_back(value);
        } else if (ch == ',' || ch == ' ') {
            ++i;
        } else {
            break;
        }
    }
    if (i != text.size() || depth != 0) {
        error = "malformed PD code";
        out.clear();
        return false;
    }
    return true;
}

bool read_catalogue_table(const std::string& path, std::vector<CatalogueEntry>& out, std::string& error) {
    out.clear();
    std::ifstream in(path);
    if (!in) {
        error = "can't open " + path;
        return false;
    }
    std::string line;
    std::getline(in, line);  // the header
    int line_number = 1;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // number,name,components,crossings,"pd"
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (char ch : line) {
            if (ch == '"') {
                // Quotes are dropped and only switch the state, so the commas inside the PD code
                // stay in one field.
                quoted = !quoted;
            } else if (ch == ',' && !quoted) {
                fields.push_back(field);
                field.clear();
            } else {
                field += ch;
            }
        }
        fields.push_back(field);
        CatalogueEntry entry;
        if (fields.size() != 5) {
            error = path + ":" + std::to_string(line_number) + ": expected five fields";
            return false;
        }
        entry.number = std::atoi(fields[0].c_str());
        entry.name = fields[1];
        entry.components = std::atoi(fields[2].c_str());
        entry.crossings = std::atoi(fields[3].c_str());
        std::string pd_error;
        if (!parse_pd_code(fields[4], entry.pd, pd_error) ||
            static_cast<int>(entry.pd.size()) != entry.crossings) {
            error = path + ":" + std::to_string(line_number) + ": " +
                    (pd_error.empty() ? "crossing count differs from the code" : pd_error);
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}
