// LZWE files: one buffer compressed with the LZW codec behind a 12-byte header
// ("LZWE", the uncompressed size in bytes, the stream's size in bits; 32-bit signed
// little-endian), the stream filling the rest of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The uncompressed bytes of the file at path, or nothing after a failure (its message
// printed as plain output). With verbose the reader prints its progress.
std::optional<std::vector<uint8_t>> read_lzwe_file(const std::string& path, bool verbose);

// The file's bytes for a buffer: header and stream (false when the codec refused).
bool make_lzwe_bytes(const uint8_t* data, int size, std::vector<uint8_t>& file);
