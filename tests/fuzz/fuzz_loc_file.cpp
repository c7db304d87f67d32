// The reader of the file "loc" of `test tetra` (three lines of right ascension,
// declination and distance): the input is the file. Whatever is read is finite.
#include <cmath>
#include <cstdint>
#include <string>

#include "devtools/test_readers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::begin_input();
    SkyPosition bodies[3];
    if (parse_loc_text(text, bodies)) {
        for (const SkyPosition& s : bodies) {
            fuzz::require(std::isfinite(s.distance), "loc reader", "a distance that is not finite");
            fuzz::require(!std::isnan(right_ascension_degrees(s)) && !std::isnan(declination_degrees(s)),
                          "loc reader", "an angle that is not a number");
        }
    }
    fuzz::end_input();
    return 0;
}
