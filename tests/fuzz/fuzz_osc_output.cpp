// The program's reading of the listener's output: the bytes cut into reads at the
// positions the input's first bytes give; the lines taken are the same whatever the cuts,
// and only whole lines are taken.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "links/osc.h"

static std::vector<std::string> lines_of(const char* text, size_t size, const std::vector<size_t>& cuts) {
    std::string partial;
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t cut : cuts) {
        if (cut <= at || cut > size) continue;
        for (auto& l : take_whole_osc_lines(partial, text + at, cut - at)) lines.push_back(l);
        at = cut;
    }
    for (auto& l : take_whole_osc_lines(partial, text + at, size - at)) lines.push_back(l);
    return lines;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    std::vector<size_t> cuts;
    for (int k = 0; k < 4; k++) cuts.push_back(data[k] % (size - 3 + 1));
    const char* text = reinterpret_cast<const char*>(data + 4);
    const size_t length = size - 4;
    std::vector<size_t> sorted;
    for (size_t c : cuts)
        if (c <= length) sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end());
    // the buffer's bound cuts an endless line: compare only inputs within it
    if (length > 4 * kOscLineBufferSize) return 0;
    if (lines_of(text, length, sorted) != lines_of(text, length, {})) std::abort();
    return 0;
}
