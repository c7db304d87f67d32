// The text form of a spin-segment file from outside, as `sload NAME.txt` reads it:
// every input gives one record per line of exactly sixteen space-separated words, the
// other lines reported and skipped, and no more records than lines.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fourd/spin_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::begin_input();
    std::vector<uint8_t> copy(data, data + size);
    FILE* f = size ? fmemopen(copy.data(), size, "r") : std::tmpfile();
    if (f) {
        std::vector<SpinSegment4ds> records;
        read_spin_segments_text(f, records);
        std::fclose(f);
        size_t lines = 1;
        for (size_t k = 0; k < size; k++) lines += data[k] == '\n';
        // 16 words need at least 31 bytes
        fuzz::require(records.size() <= lines && records.size() * 31 <= size + 1, "spin_segments_text",
                      "more records than lines");
        for (const SpinSegment4ds& r : records)
            fuzz::require(r.visible == 1 && r.colour == 0xffaa8844u, "spin_segments_text", "record colour");
    }
    fuzz::end_input();
    return 0;
}
