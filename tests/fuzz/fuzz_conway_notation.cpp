// Conway notation from the `conway` command line: every input either prints its
// "conway: ..." reasons and gives no program, or gives a program of calculator
// operators ending in a polyhedron letter; a program on the basic polyhedron 1* (its
// letter N) then builds a sound link in the harness's small store.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "tangles/conway_notation.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // the command line's words are at most 258 characters
    const std::string text = fuzz::input_text(data, size, 258);
    fuzz::begin_input();
    const std::optional<std::string> program = parse_conway_notation(text.c_str());
    if (program) {
        fuzz::require(!program->empty(), "conway_notation", "an empty program");
        const char letter = program->back();
        fuzz::require(std::strchr("NSabcfghjkm", letter) != nullptr, "conway_notation",
                      "no polyhedron letter");
        for (char c : *program)
            fuzz::require(std::strchr("0123456789ABCDEFGHIJKLir#*+-NSabcfghjkm", c) != nullptr,
                          "conway_notation", "a character no rule writes");
        if (letter == 'N') {
            reset_tangle_literal();
            run_tcalc_string(program->c_str());
            fuzz::require_consistent_store("a Conway program");
        }
    }
    clear_tangle_stack();
    fuzz::end_input();
    return 0;
}
