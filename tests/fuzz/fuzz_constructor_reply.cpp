// The reply lines of a constructor program: any output, split into whole lines as the
// pipe reader hands them over, leaves a consistent bead store.
#include <cstdint>
#include <string>

#include "construct/external_constructors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 16384);
    if (fuzz::is_skipped_input(text)) return 0;
    fuzz::begin_input();
    ConstructorReply reply;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        take_constructor_line(reply,
                              text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    fuzz::end_input();
    fuzz::require_consistent_store("constructor reply lines");
    return 0;
}
