// The WAV reader of the sound sources: uncompressed PCM, one channel, 16 bits, the data
// chunk right after a 16-byte format chunk; anything else is refused by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct WavSound {
    std::vector<uint8_t> samples;  // the data chunk as it stands (little-endian 16-bit)
    int sample_rate = 0;
};

// Reads the WAV file NAME from the read path. False after the report of why not, with
// SOUND left as it was.
bool read_wav_file(const char* name, WavSound& sound);
// The same check on the bytes of a file already read (NAME names it in the reports).
bool read_wav_bytes(const char* name, const uint8_t* bytes, size_t size, WavSound& sound);
