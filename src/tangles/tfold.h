// The zoo of rational tangles: every p/q ordered by crossing number, each crossing
// number in a fixed order of continued fractions. Callers ask for a window of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// p/q of a rational tangle; 1/0 is the infinity tangle, 0/1 the zero tangle.
struct TangleFraction {
    int32_t p;
    int32_t q;
    bool operator==(const TangleFraction&) const = default;
};

// The largest skip served: deeper windows would walk more than 2^22 compositions.
constexpr int64_t kTfoldMaxSkip = int64_t(1) << 24;

// The limit fractions at positions skip, skip + 1, ... of the zoo. A limit outside
// 1..102 or a skip outside 0..2^24 sets ok false, gives an empty list and records
// "invalid arguments" for tfold_error_text().
std::vector<TangleFraction> tfold_generate_fractions(int limit, int64_t skip, bool& ok);
// The text of the last refusal (empty until one happens).
std::string tfold_error_text();
