// Tangle holders and the rational-knot zoo, as the rest of the program sees them.
#pragma once

// Makes n tangle-holder records (n above 4444 is refused with a report).
void allocate_tangle_holders(int n);
// Loads the knot of the fraction p/q written in parentheses in the word.
void load_knot_by_fraction(const char* word);
