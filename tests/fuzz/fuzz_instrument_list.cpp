// The instrument list of `play' (doc/midi.txt): the input is the file's text. Every entry
// is an instrument number taken from the file (a line number or that plus 64) plus one,
// with a name that neither begins nor ends with a blank.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "sound/midi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto list = read_instrument_list(in);
    for (const auto& [number, name] : list) {
        // at most one line per byte, each line offering its number or that plus 64
        if (number < 1 || static_cast<size_t>(number) > size + 65) std::abort();
        if (name.empty() || name.front() == ' ' || name.back() == ' ') std::abort();
    }
    return 0;
}
