// The MRC map reader: bytes from outside read as a file along the read path. Whatever
// the header claims, the reader refuses or reads within the file, and an accepted map's
// sizes are positive and fit the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/parameters.h"
#include "export/mrc.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_up_once();
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz_mrcXXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    if (chdir(folder.c_str()) != 0) return 0;
    const std::string path = folder + "/input.mrc";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::remove("section.pgm");
    fuzz::begin_input();
    int nx = 0, ny = 0, nz = 0;
    const bool ok = read_mrc_file(path.c_str(), &nx, &ny, &nz);
    fuzz::end_input();
    if (ok) {
        fuzz::require(nx > 0 && ny > 0 && nz > 0, "mrc", "an accepted map has a size that is not positive");
        fuzz::require((long long)nx * ny * nz <= (long long)size, "mrc",
                      "an accepted map is larger than its file");
    }
    return 0;
}
