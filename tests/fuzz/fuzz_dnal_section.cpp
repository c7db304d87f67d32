// The DNAL section reader: the bytes after the tag, read into a staging from a stream
// that can tell its size and from one that cannot (a pipe). A refused section changes
// nothing; an accepted one's commit leaves finite unit-sphere geometry and a positive
// sphere radius.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "dna/looping.h"
#include "fuzz_support.h"
#include "io/knot_file.h"
#include "physics/utility_sphere.h"

namespace {

void require(bool holds, const char* what) { fuzz::require(holds, "dnal section", what); }

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void read_once(std::vector<uint8_t>& bytes, bool sized) {
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return;
    StagedLink link;
    begin_staged_link(link, true);
    link.file_end = sized ? static_cast<long long>(bytes.size()) : -1;
    const double radius = utility_sphere_radius;
    const int ok = handle_DNAL_section(f, link);
    std::fclose(f);
    if (!ok) {
        require(utility_sphere_radius == radius, "a refused section changed the sphere radius");
        return;
    }
    knot_file_commit_listeners().call(link);
    const dna::LoopGeometry& g = dna::loop_record.geometry;
    for (const Point* p : {&g.t0, &g.u0, &g.v0, &g.w0, &g.dir_t, &g.dir_u, &g.dir_v, &g.dir_w})
        require(finite(*p), "a committed point is not finite");
    require(std::isfinite(utility_sphere_radius) && utility_sphere_radius > 0,
            "the sphere radius is not positive");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    const double radius = utility_sphere_radius;
    fuzz::begin_input();
    read_once(bytes, true);
    read_once(bytes, false);
    fuzz::end_input();
    set_utility_sphere_radius(radius);
    reset_dna_loop_state();
    return 0;
}
