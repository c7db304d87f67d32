// Polytope files from outside, as the 4-D scene reads "%dcell.ascii" from the read path:
// every input is either refused with the reader's message or gives a polytope whose
// vertices are all finite and whose edge indices all lie within its vertices (a bad
// index becomes 0, which needs a vertex).
#include <cmath>
#include <cstdint>
#include <string>

#include "fourd/polytopes.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::begin_input();
    Polytope4d p;
    p.vertices.resize(1);
    if (read_polytope_text(text, "fuzz", p)) {
        const int n = (int)p.vertices.size();
        for (const vector4& v : p.vertices)
            fuzz::require(
                std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w),
                "polytope_file", "a vertex is not finite");
        for (const PolytopeEdge& e : p.edges)
            fuzz::require(e.a >= 0 && e.a < n && e.b >= 0 && e.b < n, "polytope_file",
                          "an edge index lies outside the vertices");
    } else {
        fuzz::require(p.vertices.size() == 1 && p.edges.empty(), "polytope_file",
                      "a refused file changed the polytope");
    }
    fuzz::end_input();
    return 0;
}
