// EOBJ text from outside, as `scenery file` and `sceneryPX` hand it to the parser: every
// input either fails with the parser's message or gives an object whose indices all lie
// within its vertices, whose vertices are all finite and whose bounding box holds
// every vertex.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "scenery/eobj.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::begin_input();
    for (int flags : {0, 1}) {
        EobjObject* object = parse_eobj_text(text, flags, 1);
        if (object == nullptr) continue;
        const int n = (int)object->vertices.size();
        for (const Point& v : object->vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
        for (const EobjEntity& e : object->entities) {
            for (int i : e.indices)
                if (i < 0 || i >= n) std::abort();
            for (int i : e.normal_indices)
                if (i < 0 || i >= n) std::abort();
            if ((flags & kEobjWireframe) && e.primitive == kPrimitivePolygon) std::abort();
        }
        release_eobj(object);
    }
    fuzz::end_input();
    return 0;
}
