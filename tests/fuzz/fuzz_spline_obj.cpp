// The spline OBJ reader: any text makes splines that pass spline_create's checks or
// nothing, and never runs a command line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "construct/splines.h"
#include "fuzz_support.h"
#include "model/bead_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 65536);
    // The spline list is global and outlives a call, so it is emptied first and the loop below
    // sees only what this input made.
    construct::splines.clear();
    const int beads = model::bead_count;
    // The stream reads straight from text's buffer, so text must outlive it; mode "r" keeps the
    // cast from leading to a write.
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!f) return 0;
    read_spline_obj_stream(f, "fuzz.obj", "fuzz");
    std::fclose(f);
    fuzz::require(model::bead_count == beads, "spline_obj", "the reader changed the link");
    for (const Spline& s : construct::splines) {
        // For example, degree 3 with q = 7 needs K = 7 - 3 - 1 = 3.
        fuzz::require(s.K() == s.q() - s.degree - 1, "spline_obj", "a spline with K != q - n - 1");
        // One sample, at the middle of the parameter range: 0 to 1 gives 0.5.
        const Point p = spline_point(s, (s.t_min + s.t_max) / 2);
        fuzz::require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "spline_obj",
                      "a point not finite");
    }
    construct::splines.clear();
    return 0;
}
