// The time specifications of the timed commands (tfunction's delays and repeat times),
// the clock times they may name, and the date texts of the time-point commands. The
// input is two texts separated by a newline: the time text, and a second time (the
// clock now, or the second time point).
#include <cstdint>
#include <string>

#include "core/stopwatch.h"
#include "core/strings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::input_text(data, size, 1024);
    const size_t nl = input.find('\n');
    const std::string spec = input.substr(0, nl);
    const std::string other = nl == std::string::npos ? "12:00" : input.substr(nl + 1);
    double seconds = 0;
    parse_time_specification(spec.c_str(), &seconds);
    parse_clock_time(spec, &seconds);
    seconds_until_clock_time(other, spec, &seconds);
    parse_time_point(spec);
    seconds_between_time_points(spec, other, true);
    seconds_between_time_points(other, spec, false);
    return 0;
}
