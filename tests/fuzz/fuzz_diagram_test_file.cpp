// The line reader of the diagram regression run (`test diagram FILE`): the input is the
// file, read in lines of at most 221 characters as the run reads them. A line that is
// taken gives a code without leading, trailing or doubled blanks, no longer than the line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "devtools/test_readers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return 0;
    fuzz::begin_input();
    char line[222];
    while (std::fgets(line, sizeof line, f)) {
        int a = 0, b = 0;
        std::string code;
        if (!parse_diagram_test_line(line, a, b, code)) break;
        fuzz::require(code.size() < sizeof line, "diagram test reader", "a code longer than its line");
        fuzz::require(code.empty() || (code.front() != ' ' && code.back() != ' '), "diagram test reader",
                      "blanks at an end of the code");
        fuzz::require(code.find("  ") == std::string::npos, "diagram test reader",
                      "doubled blanks in the code");
    }
    std::fclose(f);
    fuzz::end_input();
    return 0;
}
