// Sorting a text file of raw fragment lines on disk, with bounded memory: lines are
// ordered by the number at the start of each line, ascending, and lines with equal
// numbers by their whole text compared byte by byte (the order of a numeric line sort).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The number at the start of a line: blanks, an optional sign, digits and an optional
// decimal fraction (no exponent); 0 when the line does not begin with one.
double leading_line_number(std::string_view line);
// The order of the sort: by leading number, then byte by byte.
bool raw_line_less(std::string_view a, std::string_view b);

// Sorts the lines of the file in_path into out_path (each written with a newline). At
// most about memory_budget bytes of lines are held at once: a longer file is cut into
// sorted runs in files named run_prefix + "r" + number, which are merged (at most 64 at
// a time) and removed. False after a report when a file cannot be read or written.
bool sort_lines_by_leading_number(const std::string& in_path, const std::string& out_path,
                                  const std::string& run_prefix, size_t memory_budget = size_t(64) << 20);
