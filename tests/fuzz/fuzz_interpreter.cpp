// One command line of an outside source (a knot file's stored line), run in secure
// mode as execute_command_line_securely runs it. Lines that end the program on purpose
// (exit, quit, stop, panic, fatal-error mode) are skipped; long runs (relaxations,
// repeated lines, scripts) are stopped after 0.25 s by the program's own mild
// interrupt (fuzz::begin_input), so only a loop that ignores it trips -timeout=1.
#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line = fuzz::input_text(data, size, 4096);
    if (fuzz::is_skipped_input(line)) return 0;
    fuzz::begin_input();
    execute_command_line_securely(line.c_str());
    fuzz::end_input();
    fuzz::require_consistent_store("a command line");
    return 0;
}
