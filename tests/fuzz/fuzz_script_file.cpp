// A script file from outside (`<FILE`, and the preference and resource scripts of
// start-up, which the same reader runs) read and run in secure mode. The input is the
// file's content, written to the harness's private folder. Scripts holding a word that
// ends the program are skipped; long runs stop at the watchdog's mild interrupt
// (fuzz::begin_input), which also stops script reading.
#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    if (fuzz::is_skipped_input(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string path = fuzz::write_private_file("input.pxs", data, size);
    // Reading stops at the first interrupt, so 0.1 s leaves room for the line it is in.
    fuzz::begin_input(0.1);
    execute_command_line_securely(("<\"" + path + "\"").c_str());
    fuzz::end_input();
    fuzz::require_consistent_store("a script file");
    return 0;
}
