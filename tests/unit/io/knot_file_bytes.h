// Knot files as bytes in memory for the section tests: the current link written as a
// LOCF file, a file read and committed, and the big-endian numbers sections are made of.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/knot_file.h"
#include "io/knot_file_writer.h"

namespace knot_bytes {

// The current link as the bytes of a LOCF knot file.
inline std::string written_file() {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    EXPECT_TRUE(write_knot_file(f, kFormatLocf));
    std::fclose(f);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

// Reads a whole file and commits it when the reader accepts it; the reader's result.
inline int load_bytes(const std::string& bytes) {
    std::string copy = bytes;
    FILE* f = fmemopen(copy.data(), copy.size(), "rb");
    StagedLink link;
    begin_staged_link(link, false);
    const int ok = read_knot_file_sections(f, link);
    std::fclose(f);
    return ok && commit_staged_link(link) ? 1 : 0;
}

inline std::string be32(uint32_t v) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    return s;
}

inline std::string be_float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return be32(bits);
}

}  // namespace knot_bytes
