/*
 * Reads and builds files that hold one LZW stream behind a 12-byte header. The reader loads the
 * whole file, checks the signature and both sizes, and only then allocates the output and runs the
 * decoder. make_lzwe_bytes goes the other way in memory and leaves writing to its caller. Both
 * sides must keep the same header layout.
 */
#include "tangles/lzwe_file.h"

#include <cstdio>
#include <cstring>

#include "core/output.h"
#include "tangles/lzw.h"

namespace {

int32_t read_le32(const uint8_t* p) {
    // The bytes are widened to unsigned first, so shifting a high byte into the sign bit is well
    // defined.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void write_le32(std::vector<uint8_t>& out, int32_t v) {
    // Lowest byte first: 300 is written as 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

constexpr int kHeaderBytes = 12;

}  // namespace

std::optional<std::vector<uint8_t>> read_lzwe_file(const std::string& path, bool verbose) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        print_output_string("couldn't open `" + path + "'\n");
        return std::nullopt;
    }
    if (verbose) print_output_string("opened `" + path + "'\n");
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || size > 0x7fffffffL || std::fseek(f, 0, SEEK_SET) != 0) {
        // not a seekable file of a size the header can describe
        std::fclose(f);
        print_output_string(path + " is not an LZWE file\n");
        return std::nullopt;
    }
    std::vector<uint8_t> file(static_cast<size_t>(size));
    const size_t got = size > 0 ? std::fread(file.data(), 1, file.size(), f) : 0;
    if (got != file.size()) {
        print_output_string("error: only " + std::to_string(got) + " bytes read, expected " +
                            std::to_string(size) + "\n");
        std::fclose(f);
        return std::nullopt;
    }
    if (verbose) print_output_string("got " + std::to_string(size) + " bytes (yay!!)\n");
    std::fclose(f);
    // The length test comes first so that memcmp does not read past a file shorter than the
    // signature.
    if (size < kHeaderBytes || std::memcmp(file.data(), "LZWE", 4) != 0) {
        print_output_string(path + " is not an LZWE file\n");
        return std::nullopt;
    }
    const int32_t uncompressed = read_le32(file.data() + 4);
    const int32_t bits = read_le32(file.data() + 8);
    const int64_t bytes = size - kHeaderBytes;
    if (verbose)
        print_output_string("uncompressedSizeBytes is " + std::to_string(uncompressed) +
                            "\ncompressedSizeBytes is " + std::to_string(bytes) + ", compressedSizeBits is " +
                            std::to_string(bits) + "\n");
    // A size the stream cannot hold is refused before anything is allocated: each code
    // (9 bits at least) stands for at most 4096 bytes, and the bits must be in the file.
    const int64_t most_codes = bits > 0 ? (int64_t(bits) + 8) / 9 : 0;
    // For 36 bits, most_codes is 4, so at most 16384 bytes may be claimed and at least 5 stream
    // bytes must be present. The products are 64-bit because they can exceed 32 bits.
    if (uncompressed <= 0 || bits <= 0 || int64_t(bits) > 8 * bytes ||
        int64_t(uncompressed) > most_codes * lzw::MaxDictEntries) {
        print_output_string("size mismatch!\n");
        return std::nullopt;
    }
    std::vector<uint8_t> out(size_t(uncompressed), 0);
    const int decoded =
        lzw::easyDecode(file.data() + kHeaderBytes, int(bytes), bits, out.data(), uncompressed);
    // The decoder returns the count it reached when it stops early, so a partial result is dropped
    // here.
    if (decoded != uncompressed) {
        print_output_string("size mismatch!\n");
        return std::nullopt;
    }
    return out;
}

bool make_lzwe_bytes(const uint8_t* data, int size, std::vector<uint8_t>& file) {
    std::vector<uint8_t> stream;
    int bytes = 0, bits = 0;
    // The codec refuses a null pointer or a size of 0 or less, so an empty buffer gets no file;
    // the caller's vector is then left untouched.
    if (!lzw::easyEncode(data, size, &stream, &bytes, &bits)) return false;
    // Sizing and then emptying the vector keeps its capacity, so the appends below need no
    // reallocation.
    file.assign(size_t(12 + bytes), 0);
    file.resize(0);
    for (char c : {'L', 'Z', 'W', 'E'}) file.push_back(uint8_t(c));
    write_le32(file, size);
    write_le32(file, bits);
    for (int k = 0; k < bytes; ++k) file.push_back(stream[size_t(k)]);
    return true;
}
