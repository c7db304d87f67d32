// The AFM height-file reader: bytes from outside read as a file along the read path.
// Whatever the file holds, an accepted map gives one open component of at most 65536
// beads on the 0.1 grid, and a refused one leaves the link as it was.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "dna/dna.h"
#include "fuzz_support.h"
#include "model/bead_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_up_once();
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz_afmXXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    if (chdir(folder.c_str()) != 0) return 0;
    const std::string path = folder + "/input.afm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    fuzz::begin_input();
    const int beads = model::bead_count, components = model::component_count;
    const int ints[3] = {0, 0, 1};
    const double reals[2] = {0.0, 0.0};
    const int ok = read_afm_file(path.c_str(), ints, reals);
    fuzz::end_input();
    if (!ok) {
        fuzz::require(model::bead_count == beads && model::component_count == components, "afm",
                      "a refused file changed the link");
        return 0;
    }
    fuzz::require(model::component_count == 1, "afm", "an accepted map is not one component");
    fuzz::require(model::bead_count >= 1 && model::bead_count <= 65536, "afm",
                  "an accepted map has too many beads");
    fuzz::require(
        model::component_table[0].last_bead == model::bead_count - 1 && !model::component_table[0].closed,
        "afm", "the map's component does not hold every bead");
    const Point& last = model::bead_positions[model::bead_count - 1];
    fuzz::require(std::isfinite(last.z) && last.x >= -12.80001 && last.x <= 12.70001, "afm",
                  "a bead lies off the grid");
    fuzz::require_consistent_store("afm");
    return 0;
}
