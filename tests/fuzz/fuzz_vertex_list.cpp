// The vertex-list shape reader (`3dop oshape', the orientation arrows): any bytes, any
// line lengths. The vertex count it gives is the sum of its polygons' sizes, and no
// polygon is opened without a line to open it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "render/display_options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const VertexListShape shape = parse_vertex_list(reinterpret_cast<const char*>(data), size);
    size_t total = 0;
    for (const auto& polygon : shape.polygons) total += polygon.size();
    if ((int)total != shape.vertex_count || shape.polygons.empty() || shape.polygons.size() > size + 1) {
        std::fprintf(stderr, "fuzz harness: %d vertices in %zu polygons from %zu bytes\n", shape.vertex_count,
                     shape.polygons.size(), size);
        std::abort();
    }
    return 0;
}
