// The words of one `tsolver' line from an outside source (a knot file's stored line),
// run in secure mode: every sub-word, the four-number solve in process (the route
// through the constructor program is refused in secure mode) and the equation's
// strings; the store stays consistent whatever the words.
#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    execute_command_string("tsolver legacy 0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string words = fuzz::input_text(data, size, 1024);
    if (words.find_first_of(";\n\r") != std::string::npos) return 0;
    fuzz::begin_input();
    execute_command_line_securely(("tsolver " + words).c_str());
    fuzz::end_input();
    fuzz::require_consistent_store("a tsolver line");
    return 0;
}
