// The star-catalogue reader: a header and star entries of any bytes. It reads at most
// the entries the file holds, keeps only stars brighter than the limit that have an
// upper-case class letter, and every kept star formats into one line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "scenery/stars.h"

namespace {

void require(bool holds, const char* what) { fuzz::require(holds, "star catalogue", what); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return 0;
    const std::vector<StarRecord> stars = read_star_catalogue(f, 6.5);
    std::fclose(f);
    require(size < 28 || stars.size() <= (size - 28) / 32, "more stars than entries");
    for (const StarRecord& s : stars) {
        require(s.magnitude < 6.5, "a star at or above the limit");
        require(s.spectral_class >= 'A' && s.spectral_class <= 'Z', "a star without a class letter");
        const std::string line = format_star(s);
        require(!line.empty() && line.back() == '\n', "a line cut short");
    }
    return 0;
}
