// LZWE files and bare LZW streams: every file either reads back to exactly the size its
// header announces or is refused with one of the reader's lines; every stream decodes
// into the room given without writing past it; and any input survives a round trip
// through the encoder.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tangles/lzw.h"
#include "tangles/lzwe_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::begin_input();
    const std::string path = fuzz::write_private_file("input.lzwe", data, size);
    const auto read = read_lzwe_file(path, true);
    if (read) {
        int32_t announced = 0;
        for (int i = 0; i < 4; ++i) announced |= int32_t(uint32_t(data[4 + i]) << (8 * i));
        fuzz::require(size >= 12 && std::memcmp(data, "LZWE", 4) == 0, "lzwe",
                      "a file without the header accepted");
        fuzz::require(int32_t(read->size()) == announced, "lzwe", "a size other than the header's");
    }
    if (size > 0) {
        // the input as a bare stream, into a little room and into plenty
        for (int room : {16, 1 << 16}) {
            std::vector<uint8_t> out(static_cast<size_t>(room));
            const int n = lzw::easyDecode(data, int(size), int(size) * 8, out.data(), room);
            fuzz::require(n >= 0 && n <= room, "lzw", "a count outside the room");
        }
        std::vector<uint8_t> stream;
        int bytes = 0, bits = 0;
        fuzz::require(lzw::easyEncode(data, int(size), &stream, &bytes, &bits), "lzw",
                      "the encoder refused an input");
        std::vector<uint8_t> back(size);
        const int n = lzw::easyDecode(stream.data(), bytes, bits, back.data(), int(size));
        fuzz::require(n == int(size) && std::memcmp(back.data(), data, size) == 0, "lzw",
                      "a round trip changed the input");
    }
    fuzz::end_input();
    return 0;
}
