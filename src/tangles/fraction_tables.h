// The fraction tables of the tangle tools: lists of fractions p/q shown as zoo pages.
// Table 0 holds the knots at distance one from the first knot, tables 1 and 2 the
// tangles offered for the two tangle fields. They are filled from an old fraction file
// (records of two native 32-bit integers, no header), from the tangle zoo, or from the
// answer of the zoo generator program.
#pragma once

#include <cstdint>
#include <vector>

#include "tangles/tfold.h"

struct FractionTable {
    int count = 0;
    int64_t first_shown = 0;  // the zoo paging offset
    bool generated = false;   // filled from the zoo: paging not bounded by count
    std::vector<int32_t> numerators;
    std::vector<int32_t> denominators;
};

constexpr int kFractionTables = 3;
// Table k (0..2); all three are made together on first use.
FractionTable& fraction_table(int k);

// Reads count pairs from the old fraction file NAME (read path) into table. A file
// shorter than count pairs is refused before anything is allocated and empties the
// table; a file that does not open leaves it as it was.
void tsolver_read_fractions(const char* name, int count, FractionTable* table);
// Copies the list into table when it holds exactly count fractions.
void tsolver_read_fractions(const std::vector<TangleFraction>& list, int count, FractionTable* table);
// n fractions of the zoo from the table's first shown entry: through the zoo generator
// program in legacy mode (its answer arrives as a `tsolver tfold` line), else in
// process. 1 on success, 0 after a report.
int fill_table_from_tfold(FractionTable* table, int n, bool legacy);
// The generator program's answer: n pairs of FILE into the table last handed to
// fill_table_from_tfold.
void read_tfold_answer(const char* name, int n);
