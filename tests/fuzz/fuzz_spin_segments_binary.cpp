// A ".4ds" spin-segment file from outside, as `sload` reads it: every input either is
// refused, leaving no records, or gives exactly the count its header names, with the
// file at least 8 + 64 N bytes long and every record coloured and its visible byte set
// by the marker rule.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fourd/spin_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    fuzz::begin_input();
    std::vector<uint8_t> copy(data, data + size);
    FILE* f = size ? fmemopen(copy.data(), size, "rb") : std::tmpfile();
    if (f) {
        std::vector<SpinSegment4ds> records(2);
        const SpinFileRead result = read_spin_segments_binary(f, (long long)size, records);
        std::fclose(f);
        if (result != SpinFileRead::ok) {
            fuzz::require(records.size() == 2, "spin_segments_binary", "a refused file changed the records");
        } else {
            const long long n = (long long)records.size();
            fuzz::require(8 + 64 * n <= (long long)size, "spin_segments_binary", "more records than bytes");
            fuzz::require(n == (((long long)data[4] << 24) | (data[5] << 16) | (data[6] << 8) | data[7]),
                          "spin_segments_binary", "record count differs from the header");
            for (const SpinSegment4ds& r : records) {
                fuzz::require(r.colour == 0xffaa8844u, "spin_segments_binary", "record colour");
                const bool marker =
                    std::lround(r.corner[0].x) == 12345 && std::lround(r.corner[0].y) == 12345;
                if (!marker) fuzz::require(r.visible == 1, "spin_segments_binary", "plain record hidden");
            }
        }
    }
    fuzz::end_input();
    return 0;
}
