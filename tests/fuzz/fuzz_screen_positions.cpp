// The window positions of screen strings ("m-20", "mc", "-15") and the coordinates of
// viewport objects ("p50", "<20", ">20", "100"). The first byte chooses the window size
// (0 to 2550 pixels in steps of 10); the rest is the position word.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "render/text_strings.h"
#include "render/vpshow.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int window = data[0] * 10;
    const std::string word = fuzz::input_text(data + 1, size - 1, 512);
    int alignment = 0;
    const int x = parse_string_position(word.c_str(), window, &alignment);
    // a position lies within a window of nine digits around the window
    if (alignment < 1 || alignment > 3 || std::abs((long long)x) > 1000000000LL + window) std::abort();
    const double v = viewport_coordinate(word.c_str(), window);
    if (!std::isfinite(v)) std::abort();
    return 0;
}
