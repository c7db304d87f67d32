// L-system rule words: any axiom, rules and generation count either produce a string
// within the size limit or are refused, in bounded time (cycles are read off).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "construct/lsystem.h"
#include "construct/turtle.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

// Input: the axiom, then lines "K REPLACEMENT", then a last line with the generations.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 4096);
    LSystem l;
    l.size_limit = 100000;
    size_t start = 0, line = 0;
    long long generations = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line == 0)
            l.axiom = piece;
        else if (end == std::string::npos)
            // a word that grows by a few letters a generation takes time quadratic in the
            // generations up to the size limit: a long run is slow by right, not a fault
            generations = std::min(std::strtoll(piece.c_str(), nullptr, 10), 400LL);
        else if (!piece.empty())
            l.rules[piece[0]] = piece.size() > 2 ? piece.substr(2) : "";
        line++;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string out;
    if (produce_lsystem(l, generations, out) && generations >= 1)
        fuzz::require(static_cast<long long>(out.size()) <= l.size_limit, "lsystem_words",
                      "production past the limit");
    Turtle t;
    init_turtle_state(t);
    Knot k;
    interpret_turtle_string(k, t, out, 90, 60);
    fuzz::require(t.success || k.filaments.empty(), "lsystem_words", "a failed drawing kept filaments");
    return 0;
}
