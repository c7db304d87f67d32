// The number-word parser every command argument goes through: numbers, booleans,
// fractions and the backslash values (\c constants, \p parameters, \t \T times,
// \rb \rc \ri \rr \rl random values, \E timers). Words are at most kMaxWordLength
// long, as the interpreter cuts them.
#include <cstdint>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string word = fuzz::input_text(data, size, kMaxWordLength);
    int int_value = 0;
    double real_value = 0;
    fuzz::begin_input();
    parse_word_value(word.c_str(), &int_value, &real_value);
    fuzz::end_input();
    return 0;
}
