// The format a Lua script gives sprintfPX: literal text, "%%" and one number conversion,
// rebuilt before printf sees it. Whatever the text, an accepted format gives a result no
// longer than its literal text and one conversion of at most 999 wide and 999 digits, and
// a refused one leaves the result as it was.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "links/lua_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string format(reinterpret_cast<const char*>(data), size);
    for (double value : {0.0, -1.5, 1e308, -1e308, 9.3e18, (double)NAN, (double)INFINITY}) {
        std::string result = "untouched";
        if (!format_one_number(format, value, result)) {
            if (result != "untouched") {
                std::fprintf(stderr, "fuzz harness: a refused format changed the result\n");
                std::abort();
            }
            continue;
        }
        if (result.size() > format.size() + 309 + 1 + 999 + 2) {
            std::fprintf(stderr, "fuzz harness: %zu bytes from a format of %zu\n", result.size(), size);
            std::abort();
        }
    }
    return 0;
}
