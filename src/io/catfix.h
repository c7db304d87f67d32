// Orientation fixes of catalogue entries: a set of mirrorings, a swap of the first two
// components and reversals of their direction, tried on an entry at once and recorded
// per entry in "op/NNN.txt".
#pragma once

#include <string>

// Bits of the operations, applied in this order after the entry is loaded.
constexpr int kCatfixReflectX = 1;   // "refl x"
constexpr int kCatfixReflectY = 2;   // "refl y"
constexpr int kCatfixReflectZ = 4;   // "refl z"
constexpr int kCatfixSwap = 8;       // "swap 0 1"
constexpr int kCatfixReverse0 = 16;  // "revbeads 0"
constexpr int kCatfixReverse1 = 32;  // "revbeads 1"

namespace io {
extern int catfix_operations;
// The catalogue number worked on; 0 for none.
extern int catfix_knot_number;
// The command line that showed the operations last.
extern std::string catfix_command_line;
}  // namespace io

// The command line that loads the entry and applies the operations:
// "knot number N;refl x;...;fitto 11".
std::string catfix_line(int knot_number, int operations);

// `cat fix OP [N]`: OP one of x y z s 0 1 flips an operation, "n" starts on entry N,
// "r" clears the operations, "w" records them; each but "w" shows the result.
void cat_fix_command_worker(const char* op, int n);
