// The colour-specification parser: every form of the text, and the promise that the
// channels it gives are in range (integers 0..255, reals 0..1).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "model/vector.h"
#include "render/colours.h"

// libFuzzer calls this once before the first input, so the start-up work is not repeated for each
// one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

// Aborting makes libFuzzer report the input as a crash; the text is printed first so that the
// message shows which colour failed.
static void require(bool holds, const char* what, const std::string& spec) {
    if (holds) return;
    std::fprintf(stderr, "fuzz harness: colour `%s': %s out of range\n", spec.c_str(), what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string spec = fuzz::input_text(data, size, 1024);
    // All channels start at -1, outside both ranges, so an accepted text that leaves one unwritten
    // fails too: an alpha never set stays -1 and is reported.
    int r = -1, g = -1, b = -1, a = -1;
    double rr = -1, rg = -1, rb = -1;
    unsigned int packed = 0;
    std::string name;
    if (parse_colour_spec(spec.c_str(), &r, &g, &b, &a, &rr, &rg, &rb, &packed, &name)) {
        auto channel = [](int v) { return v >= 0 && v <= 255; };
        // A NaN fails both comparisons, so it counts as out of range.
        auto real = [](double v) { return v >= 0.0 && v <= 1.0; };
        require(channel(r) && channel(g) && channel(b), "an integer channel", spec);
        require(channel(a), "alpha", spec);
        require(real(rr) && real(rg) && real(rb), "a real channel", spec);
    }
    // The same text again with null channel pointers; from here on results go unchecked, and only
    // a crash or a sanitizer report can fail the run.
    parse_colour_spec(spec.c_str(), nullptr, nullptr, nullptr, nullptr);
    Point p{};
    parse_colour_spec_to_point(spec.c_str(), &p);
    parse_colour_spec_rgb_ints(spec.c_str(), &r, &g, &b, &rr, &rg, &rb);
    return 0;
}
