// The reader of the converter PX-alex: the crossing data it gets on standard input. An
// accepted diagram of a few dozen crossings also goes through the polynomial, whose
// value at 1 is 1 for every accepted input (the minor at t = 1 is triangular with
// entries +-1).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "alexander_input.h"
#include "alexander_polynomial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AlexanderInput input;
    std::string error;
    const bool accepted = read_alexander_input(reinterpret_cast<const char*>(data), size, input, error);
    if (!accepted) {
        if (error.empty()) std::abort();
        return 0;
    }
    if ((int)input.over_target.size() != input.crossings || (int)input.sign.size() != input.crossings)
        std::abort();
    if (input.crossings > 60) return 0;
    const std::vector<std::string> poly = alexander_polynomial(input);
    if (poly.empty() || alexander_absolute_value(poly, 1) != "1") std::abort();
    alexander_absolute_value(poly, -1);
    alexander_algebra_input(poly, true);
    return 0;
}
