// The crossing data of one knot diagram as the converter reads it: an empty line, the
// crossing count n, then one line "m s" per crossing in the order of the under visits
// (crossing i is the i-th crossing passed under along the knot). m (1..n) is the crossing
// where the over strand of crossing i next passes under; s is the sign, +1 or -1.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct AlexanderInput {
    int crossings = 0;
    std::vector<int> over_target;  // m of each crossing, 1..crossings
    std::vector<int> sign;         // +1 or -1
};

// The most crossings the converter accepts.
constexpr int kMaxAlexanderCrossings = 5000;

// Reads the text (size bytes, not necessarily terminated): numbers separated by white
// space, nothing else. False with a one-line reason when the text is no such data.
bool read_alexander_input(const char* text, size_t size, AlexanderInput& input, std::string& error);
