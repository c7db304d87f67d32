// The movie reader: bytes from outside read as concatenated knot records. Every frame it
// keeps is a knot the reader finished, which the knot writer writes back and the reader
// reads again with the same filaments.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "export/movie.h"
#include "fuzz_support.h"
#include "io/knot_object_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_up_once();
    std::vector<uint8_t> bytes(data, data + size);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return 0;
    fuzz::begin_input();
    std::vector<Knot> frames = read_movie_frames(f);
    std::fclose(f);
    for (Knot& k : frames) {
        char* text = nullptr;
        size_t length = 0;
        FILE* out = open_memstream(&text, &length);
        if (!out) break;
        const bool written = write_knot_object_file(out, k, 0);
        std::fclose(out);
        if (written) {
            FILE* in = fmemopen(text, length, "rb");
            Knot again;
            const bool read = in && read_knot_object_file(in, again);
            if (in) std::fclose(in);
            fuzz::require(read && again.filaments.size() == k.filaments.size(), "movie",
                          "a frame written back does not read again alike");
        }
        std::free(text);
    }
    fuzz::end_input();
    return 0;
}
