/*
 * Answers which z belongs to a knot type at a given mean length, from a fixed table. A list of
 * known cells is spread over a full grid of lengths by types on first use, with the remaining
 * cells marked unknown. The lookups turn a length and a type name into grid indices by linear
 * search, and a stored value of at most 1 counts as known.
 */
#include "lattice/fugacity.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/output.h"

using namespace lattice;

namespace {

struct KnownFugacity {
    int length;
    const char* type;
    double z;
};

constexpr KnownFugacity kKnown[] = {
#include "lattice/fugacity_values.inc"
};

// Equal only if both texts end together: "9_1" against "9_10" stops at the end of the first, where
// the second still has a 0, and gives false.
constexpr bool same_text(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace

namespace lattice {

const int fugacity_lengths[kFugacityLengths] = {56,  60,  65,  70,  75,  80,  85,  90,  95,  100, 105,
                                                110, 115, 120, 124, 125, 130, 135, 140, 145, 150, 155,
                                                160, 165, 170, 175, 180, 185, 190, 195, 200, 300};

const char* const fugacity_types[kFugacityTypes] = {
    "0_1",  "3_1",  "4_1",  "5_1",  "5_2",  "6_1",  "6_2",  "6_3",  "7_1",  "7_2",  "7_3",  "7_4",
    "7_5",  "7_6",  "7_7",  "8_1",  "8_2",  "8_3",  "8_4",  "8_5",  "8_6",  "8_7",  "8_8",  "8_9",
    "8_10", "8_11", "8_12", "8_13", "8_14", "8_15", "8_16", "8_17", "8_18", "8_19", "8_20", "8_21",
    "9_1",  "9_2",  "9_3",  "9_4",  "9_5",  "9_6",  "9_7",  "9_8",  "9_9",  "9_10", "9_11", "9_12",
    "9_13", "9_14", "9_15", "9_16", "9_17", "9_18", "9_19", "9_20", "9_21", "9_22", "9_23", "9_24",
    "9_25", "9_26", "9_27", "9_28", "9_29", "9_30", "9_31", "9_32", "9_33", "9_34", "9_35", "9_36",
    "9_37", "9_38", "9_39", "9_40", "9_41", "9_42", "9_43", "9_44", "9_45", "9_46", "9_47", "9_48",
    "9_49", "6c_1", "6c_2", "7c_1", "8c_1", "8c_2", "8c_3", "8c_4", "8c_5"};

}  // namespace lattice

namespace {

int length_index(int length) {
    for (int i = 0; i < kFugacityLengths; ++i)
        if (fugacity_lengths[i] == length) return i;
    return -1;
}

int type_index(const char* type) {
    for (int i = 0; i < kFugacityTypes; ++i)
        if (same_text(fugacity_types[i], type)) return i;
    return -1;
}

// The table filled once from the known cells.
const std::array<std::array<double, kFugacityTypes>, kFugacityLengths>& table() {
    // Built on the first call and shared by later ones; a local static is initialised once even
    // with several threads.
    static const auto filled = [] {
        std::array<std::array<double, kFugacityTypes>, kFugacityLengths> t;
        // The array starts uninitialised, so the marker has to be in place before the known cells
        // are written over it.
        for (auto& row : t) row.fill(kUnknownFugacity);
        for (const KnownFugacity& k : kKnown) {
            const int li = length_index(k.length), ti = type_index(k.type);
            if (li >= 0 && ti >= 0) t[li][ti] = k.z;
        }
        return t;
    }();
    return filled;
}

}  // namespace

// The indices are not checked here; they must lie in 0..31 and 0..92.
double lattice::fugacity_value(int length_index_, int type_index_) {
    return table()[length_index_][type_index_];
}

bool lattice::findz(int length, const char* type, double* z) {
    const size_t n = std::strlen(type);
    if (n > 5) return false;
    std::string name(type);
    // "3_1s" becomes "3_1". The length test above comes first, so its limit of 5 characters
    // includes the s.
    if (!name.empty() && name.back() == 's') name.pop_back();
    const int li = length_index(length);
    if (li < 0) return false;
    const int ti = type_index(name.c_str());
    if (ti < 0) return false;
    *z = table()[li][ti];
    // An unknown cell holds 108, so the result is false although *z has been written; the earlier
    // failures leave *z alone.
    return *z <= 1;
}

std::string lattice::get_known_lengths(const char* type) {
    std::string out;
    const int ti = type_index(type);
    // A type outside the table gives the same empty text as a type without known lengths.
    if (ti < 0) return out;
    for (int i = 0; i < kFugacityLengths; ++i)
        if (table()[i][ti] <= 1) out += std::to_string(fugacity_lengths[i]) + " ";
    return out;
}

void lattice::print_zknown() {
    std::printf("z-values are known for the following lengths:");
    for (int length : fugacity_lengths) std::printf(" %d", length);
    std::printf("\nNote that for a given length, the z-value might not be known for some knot types.\n");
}
