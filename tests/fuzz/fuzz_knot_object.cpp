// The knot object reader, as the zoo and the movie frames drive it: bytes from outside
// read into a fresh Knot through the building operations, with the reader's messages
// going to the hook. A knot it reads whole must survive the writer in every mode (LOCF,
// LOCD, LOCS, LOCC, LOCI): a file the writer does not refuse reads back with the same
// name, pairs and filaments (closing and vertex counts).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "io/knot_object_file.h"
#include "io/meta_section.h"
#include "model/knot.h"

namespace {

// The messages must be texts: the hook sees each one.
void check_message(const char* text) {
    if (!text || std::strlen(text) > 4096) {
        std::fprintf(stderr, "fuzz harness: a knot object message is missing or absurd\n");
        std::abort();
    }
}

bool read_bytes(const uint8_t* data, size_t size, Knot& knot) {
    std::vector<uint8_t> bytes(data, data + size);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return false;
    const bool ok = read_knot_object_file(f, knot);
    std::fclose(f);
    return ok;
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz harness: a knot object read back differs in its %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    io::knot_object_message_hook = check_message;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    fuzz::begin_input();
    Knot knot;
    const bool ok = read_bytes(data, size, knot);
    if (ok) {
        std::map<std::string, std::string> storable;
        for (const auto& pair : knot.meta_map)
            if (meta_entry_is_storable(pair.first, pair.second)) storable.insert(pair);
        for (int mode = 0; mode <= 4; mode++) {
            char* buffer = nullptr;
            size_t length = 0;
            FILE* out = open_memstream(&buffer, &length);
            if (!out) std::abort();
            const bool written = write_knot_object_file(out, knot, mode);
            std::fclose(out);
            Knot again;
            const bool back = written && read_bytes(reinterpret_cast<const uint8_t*>(buffer), length, again);
            std::free(buffer);
            if (!written) continue;  // refused before writing: the layout cannot hold the knot
            if (!back) fail("readability");
            if (again.name != knot.name) fail("name");
            if (again.meta_map != storable) fail("pairs");
            if (again.filaments.size() != knot.filaments.size()) fail("filament count");
            auto f = knot.filaments.begin();
            for (const Filament& g : again.filaments) {
                if (g.vertex_count() != f->vertex_count() || g.closed != f->closed) fail("filaments");
                ++f;
            }
        }
    }
    fuzz::end_input();
    return 0;
}
