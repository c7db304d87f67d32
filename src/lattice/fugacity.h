// Known fugacities: for 32 lengths and 93 knot types the z at which BFACF gives that
// knot type that mean length on the simple cubic lattice.
#pragma once

#include <string>

namespace lattice {

constexpr int kFugacityLengths = 32;
constexpr int kFugacityTypes = 93;
// The value of a cell whose z is not known.
constexpr double kUnknownFugacity = 108.0;

extern const int fugacity_lengths[kFugacityLengths];
extern const char* const fugacity_types[kFugacityTypes];
// The stored value of a cell: the z, or kUnknownFugacity.
double fugacity_value(int length_index, int type_index);

// The z of the type at the length: true when known. The type has at most 5 characters,
// a final "s" removed; the length must be one of the table's. *z is written whenever
// the cell exists (108.0 when unknown).
bool findz(int length, const char* type, double* z);
// The lengths with a known z, each followed by a blank.
std::string get_known_lengths(const char* type);
// Prints the table's lengths.
void print_zknown();

}  // namespace lattice
